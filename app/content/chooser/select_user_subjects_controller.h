#pragma once

#include "core/state/page_controller.h"
#include "model/packages/package_stores.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>
#include <vector>

class Course;

// The subjects of one exam content, each with whether it is chosen.
class SubjectChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    enum Role { SubjectIdRole = Qt::UserRole + 1, CourseCodeRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loaded() const { return _loaded; }
    void setRows(std::vector<std::pair<QString, QString>> rows, const SubjectChoices &selection);
    void refreshSelection(const SubjectChoices &selection);
    // id text and course code of a row.
    std::pair<QString, QString> row(int index) const { return _rows.at(std::size_t(index)); }
    int size() const { return int(_rows.size()); }

signals:
    void loadedChanged();

private:
    std::vector<std::pair<QString, QString>> _rows;
    std::vector<bool> _selected;
    bool _loaded = false;
};

// The subject chooser of one exam content: lists its subjects and edits a copy of the caller's
// choice (subject id as decimal text -> course code). The caller's choice changes only through
// what Submit hands back; keys of subjects that are not listed stay as they were. Reading the
// subjects is the dialog's load: a failed read shows its text with "Try again", never an empty list.
class SelectUserSubjectsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The caller's choice as a list of {id, code}, in its order; copied when set.
    Q_PROPERTY(QVariantList subjects READ subjectsList WRITE setSubjectsList NOTIFY selectionChanged)
    Q_PROPERTY(double examContentId READ examContentIdValue WRITE setExamContentIdValue NOTIFY examContentIdChanged)
    Q_PROPERTY(SubjectChoiceModel *courses READ courses CONSTANT)

public:
    static inline const QString failedText = QStringLiteral("The subjects of this exam could not be read.");

    struct Sources
    {
        // The subjects of an exam content in the reader's order.
        std::function<QCoro::Task<std::vector<Course>>(qint64)> courses;
    };
    // Empty fields take the application's own (the exam content's reader).
    static void setDefaultSources(Sources sources);

    explicit SelectUserSubjectsController(QObject *parent = nullptr);
    ~SelectUserSubjectsController() override;

    QVariantList subjectsList() const { return toList(_selection); }
    void setSubjectsList(const QVariantList &subjects);
    const SubjectChoices &selection() const { return _selection; }
    void setSelection(SubjectChoices selection);
    qint64 examContentId() const { return _examContentId; }
    void setExamContentId(qint64 id);
    double examContentIdValue() const { return double(_examContentId); }
    void setExamContentIdValue(double id) { setExamContentId(qint64(id)); }
    SubjectChoiceModel *courses() const { return _courses; }

    // Adds the subject of the row when it is not chosen, removes it when it is.
    Q_INVOKABLE void toggle(int row);

    static QVariantList toList(const SubjectChoices &choices);
    static SubjectChoices fromList(const QVariantList &list);

signals:
    void selectionChanged();
    void examContentIdChanged();

protected:
    // Reads the subjects.
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return failedText; }

private:
    SubjectChoices _selection;
    qint64 _examContentId = 0;
    SubjectChoiceModel *_courses;
};

// Opens the subject chooser and gives the submitted choice; none when it was dismissed.
QCoro::Task<std::optional<SubjectChoices>> showSelectUserSubjectsDialog(SubjectChoices subjects, qint64 examContentId);
