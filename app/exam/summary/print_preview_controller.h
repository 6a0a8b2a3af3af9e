#pragma once

#include <QObject>
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Exam;

// The state of PrintPreviewDialog: the texts of a scored exam's summary and "Print", which
// builds the summary document, opens the print dialog and saves a copy in the documents folder.
class PrintPreviewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A std::shared_ptr<Exam> or an ExamController; the exam must be scored.
    Q_PROPERTY(QVariant exam READ exam WRITE setExam NOTIFY examChanged)
    Q_PROPERTY(QString header READ header NOTIFY examChanged)
    Q_PROPERTY(QString user READ user NOTIFY examChanged)
    Q_PROPERTY(QString subjects READ subjects NOTIFY examChanged)
    Q_PROPERTY(QString score READ score NOTIFY examChanged)
    Q_PROPERTY(QString total READ total NOTIFY examChanged)
    // The stored subject results: { title, score } each.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY examChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY examChanged)
    // The edition's lightest and darkest brand shades and its logo.
    Q_PROPERTY(QColor lightColor READ lightColor CONSTANT)
    Q_PROPERTY(QColor darkColor READ darkColor CONSTANT)
    Q_PROPERTY(QUrl logoUrl READ logoUrl CONSTANT)

public:
    explicit PrintPreviewController(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QVariant exam() const { return _examValue; }
    void setExam(const QVariant &exam);
    QString header() const;
    QString user() const;
    QString subjects() const;
    QString score() const;
    QString total() const;
    QVariantList rows() const;
    QColor lightColor() const;
    QColor darkColor() const;
    QUrl logoUrl() const;
    bool ready() const;

    // Builds the summary, opens the print dialog and saves the document; says where it went.
    Q_INVOKABLE void printSummary();

    // The summary of a scored exam: the document goes to the print dialog and to the documents
    // folder. Gives the saved file or none.
    static std::optional<QString> openPdf(const Exam &exam);

signals:
    void examChanged();

private:
    QVariant _examValue;
    std::shared_ptr<Exam> _exam;
};
