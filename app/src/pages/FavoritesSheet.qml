import QtQuick
import QtQuick.Layouts
import Murmel

// The favourites sheet: the saved snapshots with a text search and a one-tag
// filter, each row with its date line, its tags and four buttons (edit tags,
// play, share, delete). `show()` opens it with an empty search and no tag
// selected; it reads the library afresh on every change.
BottomSheet {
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

    // At most this tall, however many rows there are.
    readonly property real maxHeight: (parent ? parent.height : 0) * 0.6

    objectName: "favoritesSheet"
    scrollView: list
    contentHeight: column.implicitHeight + 32
    height: Math.ceil(Math.min(implicitHeight, maxHeight))

    FavoritesModel {
        id: favorites
        objectName: "favoritesModel"
        library: sheet.library
    }

    // A rebuild makes the rows anew. The button that held the list's focus
    // (the tag button behind the tag dialog, say) gets it back in its
    // snapshot's new row, so that the keyboard stays where it was.
    property var _focusBeforeRebuild: null
    Connections {
        target: favorites
        function onModelAboutToBeReset() {
            sheet._focusBeforeRebuild = null
            const rows = list.contentItem.children
            for (let i = 0; i < rows.length; ++i) {
                const row = rows[i]
                if (row.visible && row.focusedButton)
                    sheet._focusBeforeRebuild = { snapshotId: row.snapshotId, button: row.focusedButton }
            }
        }
        function onRebuilt() {
            const kept = sheet._focusBeforeRebuild
            sheet._focusBeforeRebuild = null
            const index = kept ? favorites.indexOf(kept.snapshotId) : -1
            if (index < 0) return
            list.positionViewAtIndex(index, ListView.Contain)
            const row = list.itemAtIndex(index)
            if (row) row.focusButton(kept.button)
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        Text {
            objectName: "favoritesTitle"
            text: Texts.favoritesTitle(favorites.totalCount)
            font: Theme.titleLarge
            color: Theme.contentOnSurface
        }
        Item { implicitHeight: 12 }
        Text {
            objectName: "noSnapshotsText"
            visible: favorites.totalCount === 0
            padding: 16
            text: Texts.noSnapshots
            font: Theme.bodyMedium
            color: Qt.rgba(1, 1, 1, 0.38)
        }

        OutlinedTextField {
            id: searchField
            objectName: "snapshotSearchField"
            visible: favorites.totalCount > 0
            Layout.fillWidth: true
            dense: true
            leadingIconName: Icons.search
            leadingIconSize: 20
            placeholderText: Texts.snapshotSearchHint
            onTextChanged: favorites.searchText = text
        }
        Item { implicitHeight: 8; visible: favorites.totalCount > 0 && favorites.tags.length > 0 }
        Item {
            visible: favorites.totalCount > 0 && favorites.tags.length > 0
            Layout.fillWidth: true
            implicitHeight: 36

            // The view reaches past the strip by the room a chip's focus ring
            // takes outside the chip (its offset 2 and width 3), so that its
            // clip leaves the ring whole; the chips keep to the strip.
            ListView {
                id: tagStrip
                objectName: "tagStrip"
                readonly property real ringRoom: 5
                anchors.fill: parent
                anchors.margins: -ringRoom
                leftMargin: ringRoom
                rightMargin: ringRoom
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: favorites.tags
                delegate: FilterChip {
                    required property string modelData
                    objectName: "tagChip_" + modelData
                    y: (ListView.view.height - height) / 2
                    text: modelData
                    showCheckMark: false
                    checked: favorites.hasSelectedTag && favorites.selectedTag === modelData
                    onToggled: favorites.setTagSelected(modelData, checked)
                }
            }
        }
        Item { implicitHeight: 8; visible: favorites.totalCount > 0 }
        ListView {
            id: list
            objectName: "snapshotList"
            visible: favorites.totalCount > 0 && favorites.count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Never taller than the sheet: until the layout has placed the
            // list (while the sheet is closed) its height is this, and a
            // list as tall as all its rows would make a delegate for each.
            implicitHeight: Math.min(contentHeight, sheet.maxHeight)
            clip: true
            // Rows that scroll out are filled with the next snapshot rather
            // than made anew, which keeps scrolling through many smooth.
            reuseItems: true
            model: favorites
            delegate: SnapshotRow {
                width: ListView.view.width
                onEditTagsRequested: sheet.editTagsRequested(snapshotId)
                onPlayRequested: sheet.playRequested(snapshotId)
                onShareRequested: sheet.shareRequested(snapshotId)
                onDeleteRequested: sheet.deleteRequested(snapshotId)
            }
        }
        Text {
            objectName: "noMatchingSnapshotsText"
            visible: favorites.totalCount > 0 && favorites.count === 0
            padding: 16
            text: Texts.noMatchingSnapshots
            font: Theme.bodyMedium
            color: Qt.rgba(1, 1, 1, 0.38)
        }
    }
}
