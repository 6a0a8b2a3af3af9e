import QtQuick
import BrightPath.Core
import BrightPath.Exam

// "/subject-result-details-page": the assessment of one subject of a marked exam.
PlatformLayout {
    id: page
    objectName: "subjectResultDetailPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias detailBody: detailBody

    title: detailBody.detail.courseCode + " Assessment"
    subtitle: "Objective performance details"
    maxWidth: 1040

    SubjectResultDetailBody {
        id: detailBody
        anchors.fill: parent
        argument: page.routeArgument
    }
}
