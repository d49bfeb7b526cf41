import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import Murmel
import Murmel.Visualizers

// The main screen: the app bar (scheme selector, favourites, information
// menu), the full-window visual, the waveform strip, the hint, the tap
// surface with its play overlay, the evolution switch and the row of five
// controls with the breathing Explore button. Created once; its state lives
// in `pageState` and survives a change of language. `locale` is the chosen
// language code (null: follow the system); the language picker's choice
// comes out as `localeChangeRequested`.
Item {
    id: page

    property var locale: null
    signal localeChangeRequested(var locale)
    // Where the engine library is looked for instead of the default places (tests).
    property alias engineLibraryPaths: pageState.engineLibraryPaths
    readonly property alias pageState: pageState
    readonly property alias schemes: schemeList
    // Below 500 high the gaps and the strip shrink; 500 itself is regular.
    readonly property bool compact: height < 500

    // Sizes of the two layouts.
    readonly property real gapAboveStrip: compact ? 8 : 40
    readonly property real stripHeight: compact ? 80 : 200
    readonly property real gapBelowStrip: compact ? 8 : 24
    readonly property real controlRowGap: compact ? 8 : 24
    readonly property real bottomGap: compact ? 8 : 24

    readonly property string schemeName: _schemeName(pageState.schemeIndex)

    // The breathing cycle: 0 → 1 in 1800 ms and back, through ease-in-out.
    property real breath: 0
    SequentialAnimation on breath {
        running: true
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1800; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { from: 1; to: 0; duration: 1800; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    ExplorePageState { id: pageState }
    VisualSchemeList { id: schemeList }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    // The app bar: a fixed title and three actions.
    Item {
        id: appBar
        objectName: "appBar"
        z: 2
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: ProductInfo.name
            font: Theme.titleLarge
            color: Theme.contentOnSurface
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            IconButton {
                objectName: "schemeButton"
                iconName: Icons.palette
                toolTip: Texts.schemeTooltip(page.schemeName)
                onClicked: page._showSchemeSelector()
            }
            IconButton {
                objectName: "favoritesButton"
                iconName: Icons.favoriteBorder
                onClicked: features.showFavorites()
            }
            InfoMenuButton {
                objectName: "infoMenu"
                locale: page.locale
                onLocaleChangeRequested: (chosen) => page.localeChangeRequested(chosen)
            }
        }
    }

    // The body: the visual behind, the controls in front.
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        SoundVisualizer {
            objectName: "soundVisualizer"
            anchors.fill: parent
            service: pageState.feed
            schemes: schemeList
            schemeIndex: pageState.schemeIndex
            playing: pageState.isPlaying
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                id: upperArea
                objectName: "upperArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    Item { width: 1; height: page.gapAboveStrip }
                    // The strip's place, kept while the strip is hidden, so
                    // that the hint below does not move up.
                    Item {
                        objectName: "waveformSlot"
                        width: parent.width
                        height: page.stripHeight
                        WaveformVisualizer {
                            objectName: "waveformStrip"
                            anchors.fill: parent
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            service: pageState.feed
                            playing: pageState.isPlaying
                            color: "#00BCD4"
                            opacity: pageState.showWaveform ? 1 : 0
                            // Once faded out it is not painted; it still reads while playing.
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: 800 } }
                        }
                    }
                    Item { width: 1; height: page.gapBelowStrip }
                    Text {
                        objectName: "exploreHint"
                        visible: !pageState.hasCurrentSound
                        width: parent.width
                        leftPadding: 24
                        rightPadding: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.exploreHint
                        font: Theme.bodyMedium
                        color: Qt.rgba(1, 1, 1, 0.54)
                        wrapMode: Text.Wrap
                    }
                }

                // Taps anywhere here pause and resume the current sound. With a
                // sound it is also a stop of the Tab order, between the app bar
                // and the evolution switch; Space and Enter do what a tap does.
                // A tap leaves the keyboard's focus where it was.
                T.AbstractButton {
                    id: tapSurface
                    objectName: "tapSurface"
                    anchors.fill: parent
                    anchors.topMargin: 20
                    anchors.bottomMargin: 20
                    focusPolicy: pageState.hasCurrentSound ? Qt.TabFocus : Qt.NoFocus
                    onClicked: if (pageState.hasCurrentSound) pageState._togglePlayback()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    // Inside the surface, which spans the window's width.
                    FocusRing { controlRadius: 28; offset: -15 }
                }

                // Shown while a sound is paused; taps go through to the surface.
                Rectangle {
                    objectName: "playOverlay"
                    anchors.centerIn: parent
                    visible: pageState.hasCurrentSound && !pageState.isPlaying
                    width: 160
                    height: 160
                    radius: 80
                    color: Qt.rgba(0, 0, 0, 0.35)
                    Icon {
                        anchors.centerIn: parent
                        name: Icons.playArrow
                        size: 104
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                }
            }

            SegmentedButton {
                objectName: "evolutionSwitch"
                Layout.alignment: Qt.AlignHCenter
                iconSize: 16
                segments: [
                    { value: false, iconName: Icons.loop, text: Texts.loopMode },
                    { value: true, iconName: Icons.trendingUp, text: Texts.openMode }
                ]
                selectedValue: pageState.openEvolution
                onChosen: (value) => pageState.openEvolution = value
            }

            Item { Layout.preferredHeight: 8 }

            // Five controls spread evenly, with equal space around each.
            RowLayout {
                objectName: "controlRow"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: page.controlRowGap
                Layout.bottomMargin: page.controlRowGap
                spacing: 0

                Item { Layout.fillWidth: true }
                ToolTipHolder {
                    button: recordButton
                    IconButton {
                        id: recordButton
                        objectName: "recordButton"
                        anchors.fill: parent
                        variant: "tonal"
                        iconName: Icons.fiberManualRecord
                        iconSize: 32
                        iconColor: "#F44336"
                        toolTip: Texts.recordTooltip
                        enabled: pageState.hasCurrentSound
                        onClicked: features.showRecordSheet()
                    }
                }
                Item { Layout.fillWidth: true }
                Item {
                    Layout.preferredWidth: exploreButton.implicitWidth
                    Layout.preferredHeight: exploreButton.implicitHeight
                    // The glow behind the button, unclipped and redrawn on every tick:
                    // the primary colour at 0.1 + 0.2 v in the centre, fading to 0 at
                    // the rim. The gradient stays as it is and the item's opacity
                    // breathes, which draws the same; a changing gradient would
                    // have the shape rebuilt on every tick, which asks for one more
                    // frame each time.
                    Shape {
                        objectName: "exploreGlow"
                        anchors.centerIn: parent
                        width: 120
                        height: 120
                        scale: 0.85 + 0.3 * page.breath
                        opacity: 0.1 + 0.2 * page.breath
                        ShapePath {
                            strokeWidth: -1
                            fillGradient: RadialGradient {
                                centerX: 60; centerY: 60; centerRadius: 60
                                focalX: 60; focalY: 60
                                GradientStop { position: 0; color: Theme.primary }
                                GradientStop { position: 1; color: Theme.alpha(Theme.primary, 0) }
                            }
                            PathAngleArc { centerX: 60; centerY: 60; radiusX: 60; radiusY: 60; startAngle: 0; sweepAngle: 360 }
                        }
                    }
                    ExtendedFab {
                        id: exploreButton
                        objectName: "exploreButton"
                        anchors.centerIn: parent
                        scale: 1 + 0.05 * page.breath
                        iconName: Icons.casino
                        iconRotation: -0.03 + 0.06 * page.breath
                        text: Texts.explore
                        onClicked: pageState._generateSound()
                    }
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "mutateButton"
                    variant: "filled"
                    iconName: Icons.autoFixHigh
                    iconSize: 32
                    enabled: pageState.hasCurrentSound
                    onClicked: pageState._mutateSound()
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "tuneButton"
                    variant: "filled"
                    iconName: Icons.tune
                    iconSize: 32
                    enabled: pageState.hasCurrentSound
                    onClicked: page._showTuningPanel()
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "saveButton"
                    variant: "filled"
                    iconName: Icons.favorite
                    iconSize: 32
                    enabled: pageState.hasCurrentSound
                    onClicked: features.saveFavorite()
                }
                Item { Layout.fillWidth: true }
            }

            Item { Layout.preferredHeight: page.bottomGap }
        }
    }

    // Saving, recording and the favourites sheet.
    SnapshotFeatures {
        id: features
        objectName: "snapshotFeatures"
        anchors.fill: parent
        sound: pageState.sound
        currentGraph: pageState.currentGraph
        hasCurrentSound: pageState.hasCurrentSound
        // Messages show just above the evolution switch, over the picture, so
        // that the switch and the control row stay in reach.
        messageBottomGap: body.height - upperArea.height + 8
        onSnapshotLoaded: (graphJson) => pageState.takeLoadedSound(graphJson)
    }

    function _showSchemeSelector() { schemeSheet.open() }
    // The name of the scheme at `index` in the current language, else its own name.
    function _schemeName(index) {
        return Texts[pageState._schemeTextKey(schemeList.ids[index] || "")] || schemeList.names[index] || ""
    }
    function _showTuningPanel() { tuningSheet.open() }

    BottomSheet {
        id: schemeSheet
        objectName: "schemeSheet"
        scrollView: schemeView

        Flickable {
            id: schemeView
            width: parent.width
            implicitHeight: schemeColumn.implicitHeight
            height: Math.min(implicitHeight, schemeSheet.availableHeight)
            contentHeight: schemeColumn.implicitHeight
            clip: true
            Column {
                id: schemeColumn
                width: parent.width
                padding: 16
                Text {
                    objectName: "schemeTitle"
                    width: schemeColumn.width - 32
                    horizontalAlignment: Text.AlignLeft
                    text: Texts.schemeTitle
                    font: Theme.titleLarge
                    color: Theme.contentOnSurface
                    bottomPadding: 8
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: schemeList.count
                    delegate: SchemeRow {
                        required property int index
                        objectName: "schemeRow" + index
                        width: schemeColumn.width - 32
                        text: page._schemeName(index)
                        selected: index === pageState.schemeIndex
                        onClicked: {
                            pageState.schemeIndex = index
                            schemeSheet.close()
                        }
                    }
                }
            }
        }
    }

    BottomSheet {
        id: tuningSheet
        objectName: "tuningSheet"
        // The panel's header carries the handle.
        showDragHandle: false
        scrollView: tuningView

        // Scrolls when the window is too short for all seven rows.
        Flickable {
            id: tuningView
            width: parent.width
            implicitHeight: tuningPanel.implicitHeight
            height: Math.min(implicitHeight, tuningSheet.availableHeight)
            contentHeight: tuningPanel.implicitHeight
            clip: true
            TuningPanel {
                id: tuningPanel
                objectName: "tuningPanel"
                width: parent.width
                bottomPadding: 16
                model: pageState.tuning
            }
        }
    }
}
