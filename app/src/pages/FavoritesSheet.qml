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
    // snapshot's new row, or after a delete in the row now in its place, so
    // that the keyboard stays where it was. Only while the list holds the
    // focus: a search typed in the field leaves the list where the new
    // matches start.
    property var _focusBeforeRebuild: null
    Connections {
        target: favorites
        function onModelAboutToBeReset() {
            sheet._focusBeforeRebuild = null
            if (!list.focus) return
            const rows = list.contentItem.children
            for (let i = 0; i < rows.length; ++i) {
                const row = rows[i]
                if (row.visible && row.focusedButton)
                    sheet._focusBeforeRebuild = {
                        snapshotId: row.snapshotId, button: row.focusedButton, index: row.index,
                        // Whether the keyboard is in the list now, and with the focus ring.
                        reason: !list.activeFocus ? undefined
                              : row.buttonNear(row.focusedButton).visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
                    }
            }
        }
        function onRebuilt() {
            const kept = sheet._focusBeforeRebuild
            sheet._focusBeforeRebuild = null
            if (!kept) return
            let index = favorites.indexOf(kept.snapshotId)
            if (index < 0) index = Math.min(kept.index, favorites.count - 1)
            if (index < 0) return
            list.positionViewAtIndex(index, ListView.Contain)
            const row = list.itemAtIndex(index)
            if (row) row.focusButton(kept.button, kept.reason)
        }
    }

    // The keyboard goes through the rows in their order, whatever the order
    // in which the view made them (it makes only the rows near what shows,
    // and reuses them): Tab and Backtab through each row's buttons and on to
    // the next row, Up and Down to the same button of the row above or
    // below, each with the focus ring. A row scrolls whole into view when it
    // takes the keyboard.
    function _rowOf(item) {
        while (item && item.parent !== list.contentItem) item = item.parent
        return item
    }
    function _focusRow(index, pick, reason) {
        if (index < 0 || index >= list.count) return false
        if (!list.itemAtIndex(index)) list.positionViewAtIndex(index, ListView.Contain)
        const row = list.itemAtIndex(index)
        if (!row) return false
        pick(row).forceActiveFocus(reason)
        return true
    }
    function _firstButton(row) { return row.keyboardButtons()[0] }
    function _lastButton(row) { return row.keyboardButtons().slice(-1)[0] }
    function _tabInList(forward) {
        const reason = forward ? Qt.TabFocusReason : Qt.BacktabFocusReason
        const focused = list.Window.activeFocusItem
        const row = _rowOf(focused)
        if (row) {
            const buttons = row.keyboardButtons()
            const next = buttons.indexOf(focused) + (forward ? 1 : -1)
            if (next >= 0 && next < buttons.length) {
                buttons[next].forceActiveFocus(reason)
                return
            }
            if (_focusRow(row.index + (forward ? 1 : -1), forward ? _firstButton : _lastButton, reason))
                return
        } else if (_enterList(forward)) {
            return
        }
        _leaveList(forward)
    }
    function _stepRow(step) {
        const focused = list.Window.activeFocusItem
        const row = _rowOf(focused)
        if (!row) return _enterList(step > 0)
        _focusRow(row.index + step, (next) => next.buttonNear(focused.objectName), Qt.TabFocusReason)
    }
    // Tab from before the list reaches its first row in view, Backtab from
    // after it its last.
    function _enterList(forward) {
        if (!list.visible) return false
        const index = list.indexAt(0, forward ? list.contentY : list.contentY + list.height - 1)
        return _focusRow(index, forward ? _firstButton : _lastButton,
                         forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    function _leaveList(forward) {
        (forward ? listExit : listEntry).nextItemInFocusChain(forward)
            .forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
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

            // Every chip is made, in order, so that Tab reaches each of them,
            // and the keyboard's chip scrolls into view with its ring. The
            // view reaches past the strip by the room the ring takes outside
            // a chip, so that its clip leaves the ring whole; the chips keep
            // to the strip.
            Flickable {
                id: tagStrip
                objectName: "tagStrip"
                readonly property real ringRoom: 5
                anchors.fill: parent
                anchors.margins: -ringRoom
                leftMargin: ringRoom
                rightMargin: ringRoom
                contentWidth: chips.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                // New chips, or a new width, show the strip from its reading start.
                onContentWidthChanged: toReadingStart()
                onWidthChanged: toReadingStart()
                function toReadingStart() {
                    contentX = Texts.rightToLeft ? contentWidth + rightMargin - width : -leftMargin
                }
                // Left and Right go from chip to chip in their direction, as
                // Tab does, with the ring.
                Keys.onLeftPressed: stepChip(Texts.rightToLeft ? 1 : -1)
                Keys.onRightPressed: stepChip(Texts.rightToLeft ? -1 : 1)
                function stepChip(step) {
                    for (let i = 0; i < chipRepeater.count; ++i) {
                        const next = chipRepeater.itemAt(i + step)
                        if (chipRepeater.itemAt(i).activeFocus && next) {
                            next.forceActiveFocus(Qt.TabFocusReason)
                            return
                        }
                    }
                }

                Row {
                    id: chips
                    objectName: "tagChips"
                    // As wide as the strip at least, so that in right-to-left
                    // the chips start at its right.
                    width: Math.max(implicitWidth, tagStrip.width - tagStrip.leftMargin - tagStrip.rightMargin)
                    height: tagStrip.height
                    spacing: 8
                    Repeater {
                        id: chipRepeater
                        model: favorites.tags
                        delegate: FilterChip {
                            required property string modelData
                            objectName: "tagChip_" + modelData
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                            showCheckMark: false
                            checked: favorites.hasSelectedTag && favorites.selectedTag === modelData
                            onToggled: favorites.setTagSelected(modelData, checked)
                        }
                    }
                }
            }
        }
        Item { implicitHeight: 8; visible: favorites.totalCount > 0 }
        // Where Tab enters the list from before it, and Backtab from after it.
        Item {
            id: listEntry
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus && !sheet._enterList(true)) sheet._leaveList(true)
        }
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
            keyNavigationEnabled: false
            Keys.onTabPressed: sheet._tabInList(true)
            Keys.onBacktabPressed: sheet._tabInList(false)
            Keys.onUpPressed: sheet._stepRow(-1)
            Keys.onDownPressed: sheet._stepRow(1)
            model: favorites
            delegate: SnapshotRow {
                width: ListView.view.width
                onEditTagsRequested: sheet.editTagsRequested(snapshotId)
                onPlayRequested: sheet.playRequested(snapshotId)
                onShareRequested: sheet.shareRequested(snapshotId)
                onDeleteRequested: sheet.deleteRequested(snapshotId)
            }
        }
        Item {
            id: listExit
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus && !sheet._enterList(false)) sheet._leaveList(false)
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
