import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts

// The common information dialog: modal, the given title, the contents in a
// vertically scrolling area, and one Close button. A tap outside closes it
// too. It destroys itself once closed.
MaterialDialog {
    id: dialog

    // The contents: a Component whose root fills the width given to it.
    property Component contents

    scrollView: scroller.contentItem
    contentItem: QQC.ScrollView {
        id: scroller
        objectName: "infoDialogScroll"
        LayoutMirroring.enabled: Texts.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitWidth: 420
        implicitHeight: Math.min(body.implicitHeight, 480)
        contentWidth: availableWidth
        clip: true
        QQC.ScrollBar.horizontal.policy: QQC.ScrollBar.AlwaysOff
        // The dialog's scroll indicator stands in for the bar.
        QQC.ScrollBar.vertical.policy: QQC.ScrollBar.AlwaysOff
        Loader {
            id: body
            width: scroller.availableWidth
            sourceComponent: dialog.contents
        }
    }

    footer: DialogActions {
        TextButton {
            objectName: "infoDialogClose"
            text: Texts.close
            onClicked: dialog.close()
        }
    }

    onClosed: destroy()
}
