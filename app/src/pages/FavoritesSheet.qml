import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// The favourites sheet: the saved snapshots with a text search and a one-tag
// filter, each row with its date line, its tags and four buttons (edit tags,
// play, share, delete). `show()` opens it with an empty search and no tag
// selected; it reads the library afresh on every change.
Drawer {
    id: sheet

    required property SnapshotLibrary library
    signal editTagsRequested(string snapshotId)
    signal playRequested(string snapshotId)
    signal shareRequested(string snapshotId)
    signal deleteRequested(string snapshotId)

    function show() {
        searchField.text = ""
        favorites.searchText = ""
        if (favorites.hasSelectedTag) favorites.setTagSelected(favorites.selectedTag, false)
        favorites.rebuild()
        open()
    }

    objectName: "favoritesSheet"
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight + 32, (parent ? parent.height : 0) * 0.6)

    FavoritesModel {
        id: favorites
        objectName: "favoritesModel"
        library: sheet.library
        language: Texts.language
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        Label {
            objectName: "favoritesTitle"
            text: Texts.favoritesTitle(favorites.totalCount)
            font: Theme.titleLarge
            color: Theme.contentOnSurface
        }
        Item { implicitHeight: 12 }
        Label {
            objectName: "noSnapshotsText"
            visible: favorites.totalCount === 0
            padding: 16
            text: Texts.noSnapshots
            color: Qt.rgba(1, 1, 1, 0.38)
        }

        TextField {
            id: searchField
            objectName: "snapshotSearchField"
            visible: favorites.totalCount > 0
            Layout.fillWidth: true
            placeholderText: Texts.snapshotSearchHint
            leftPadding: 36
            onTextChanged: favorites.searchText = text
            Icon {
                name: Icons.search
                size: 20
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.contentOnSurfaceVariant
            }
        }
        Item { implicitHeight: 8; visible: favorites.totalCount > 0 && favorites.tags.length > 0 }
        ListView {
            id: tagStrip
            objectName: "tagStrip"
            visible: favorites.totalCount > 0 && favorites.tags.length > 0
            Layout.fillWidth: true
            implicitHeight: 36
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: favorites.tags
            delegate: Button {
                required property string modelData
                objectName: "tagChip_" + modelData
                text: modelData
                checkable: true
                checked: favorites.hasSelectedTag && favorites.selectedTag === modelData
                height: 32
                onToggled: favorites.setTagSelected(modelData, checked)
            }
        }
        Item { implicitHeight: 8; visible: favorites.totalCount > 0 }
        ListView {
            id: list
            objectName: "snapshotList"
            visible: favorites.totalCount > 0 && favorites.count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            clip: true
            model: favorites
            delegate: SnapshotRow {
                width: ListView.view.width
                onEditTagsRequested: sheet.editTagsRequested(snapshotId)
                onPlayRequested: sheet.playRequested(snapshotId)
                onShareRequested: sheet.shareRequested(snapshotId)
                onDeleteRequested: sheet.deleteRequested(snapshotId)
            }
        }
        Label {
            objectName: "noMatchingSnapshotsText"
            visible: favorites.totalCount > 0 && favorites.count === 0
            padding: 16
            text: Texts.noMatchingSnapshots
            color: Qt.rgba(1, 1, 1, 0.38)
        }
    }
}
