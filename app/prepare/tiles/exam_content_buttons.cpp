/*
 * Builds the launch tiles of a package's exam contents and the actions behind them. The
 * constructor takes the package and fills both tile lists in one pass, with Practice and Theory
 * tiles sharing a list and Study Material tiles in the other. Each tile carries its own tap
 * action, which marks its exam content as selected and then opens a page or starts a load. The
 * actions hold the package themselves, so tiles may be moved out and used after this object is
 * gone.
 */
#include "exam_content_buttons.h"

#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "model/page_args/list_page_args.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "prepare/study/load_study_materials.h"

#include <QUrl>
#include <QVariant>

namespace {

// The exam content for whose tiles the tap happens goes to the front of the stored order.
void markSelected(const std::shared_ptr<const Package> &package, qint64 examContentId)
{
    // This changes the stored order, not the tiles already made; they keep their places until the
    // lists are built again.
    if (package)
        package->markExamContentAsSelected(examContentId);
}

const char *const tileIcons[] = { "grid_view", "desktop_windows", "newspaper",
                                  "menu_book", "assignment",      "support_agent" };

}

ExamContentButtons::ExamContentButtons(bool showAll, std::shared_ptr<const Package> package)
    : showAll(showAll)
    , _package(std::move(package))
{
    processButtons();
}

std::shared_ptr<const Package> ExamContentButtons::activePackage()
{
    // Without an installed state there is no package, and processButtons() then leaves both lists
    // empty.
    if (!AppState::isInstalled())
        return nullptr;
    return AppState::instance().package;
}

QString ExamContentButtons::listPageRoute()
{
    return QStringLiteral("/list-exam-content-page");
}

void ExamContentButtons::processButtons()
{
    if (!_package)
        return;
    const PartnerParams &edition = PartnerParams::instance();
    // Each row pairs a tile's color with the lighter tint of the same family.
    const QColor colors[3][2] = { { edition.primary500(), edition.primary50() },
                                  { edition.accent500(), edition.accent50() },
                                  { edition.secondary500(), edition.secondary50() } };
    const std::shared_ptr<const Package> package = _package;
    const std::vector<ExamContent> contents = package->orderedExamContents();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Reaching index 3 proves that a fourth exam content exists. With exactly three the loop
        // ends by itself and hasMore stays false.
        if (!showAll && i == 3) {
            hasMore = true;
            break;
        }
        const ExamContent &content = contents[i];
        const qint64 id = content.id;
        // Icons repeat after six tiles and colors after three, by position and not by id: index 4
        // gets "assignment" with the accent colors, index 7 "desktop_windows" with the accent
        // colors again. A content that moves in the order therefore changes its look.
        const QString icon = QString::fromLatin1(tileIcons[i % 6]);
        const QColor color = colors[i % 3][0];
        const QColor tint = colors[i % 3][1];
        const QString key = QString::number(id);

        // The choice of practice type is skipped when the package is not topic-mapped, and for
        // exam content 5 in any package.
        const bool straightToSubjects = !package->topic_mapped || id == 5;
        practiceButtons.push_back(
            { QStringLiteral("practice-") + key, content.exam_name + QStringLiteral(" Practice"), icon, color, tint,
              [package, id, straightToSubjects] {
                  markSelected(package, id);
                  if (straightToSubjects)
                      Router::instance().push(QStringLiteral("/select-exam-course-page"), QVariant::fromValue(int(id)));
                  else
                      Router::instance().push(QStringLiteral("/select-practice-type-page"),
                                              QVariant::fromValue(SelectPracticeTypeParam { false, id }));
              },
              QString() });
        // The Theory tile directly follows the Practice tile of its content. Both can open the
        // same page, and the first field of the parameter, true here, tells theory from practice.
        if (package->has_theory && id != 5)
            practiceButtons.push_back(
                { QStringLiteral("theory-") + key, content.exam_name + QStringLiteral(" Theory"), icon, color, tint,
                  [package, id] {
                      markSelected(package, id);
                      Router::instance().push(QStringLiteral("/select-practice-type-page"),
                                              QVariant::fromValue(SelectPracticeTypeParam { true, id }));
                  },
                  QString() });
        // Exam content 5 gets its own icon and opens the novel list with the whole content as
        // argument, so this action captures the content and not just its id.
        if (package->topic_mapped) {
            studyMaterialButtons.push_back(
                { QStringLiteral("study-material-") + key, content.exam_name + QStringLiteral(" Study Material"),
                  id == 5 ? QStringLiteral("badge") : QStringLiteral("menu_book"), color, tint,
                  [package, content] {
                      markSelected(package, content.id);
                      if (content.id == 5) {
                          Router::instance().push(QStringLiteral("/list-novel-page"), QVariant::fromValue(content));
                      } else {
                          LoadStudyMaterials(content.id).run();
                      }
                  },
                  id == 5 ? QString() : QStringLiteral("assets/icons/study_materials.svg") });
        }
    }
}

HomeTile ExamContentButtons::getMoreButton() const
{
    const PartnerParams &edition = PartnerParams::instance();
    const std::shared_ptr<const Package> package = _package;
    return { QStringLiteral("more"),
             QStringLiteral("Explore More Exams"),
             QStringLiteral("apps"),
             edition.primary500(),
             edition.primary50(),
             [package] {
                 QVariantList contents;
                 // The contents are read at the tap, not when the tile is made, so an order
                 // changed by earlier taps is respected. Without a package the page opens with an
                 // empty list.
                 if (package)
                     for (const ExamContent &content : package->orderedExamContents())
                         contents.append(QVariant::fromValue(content));
                 Router::instance().push(listPageRoute(), contents);
             },
             QString() };
}
