import QtQuick
import QtTest
import Murmel
import MurmelTest

Item {
    id: root
    width: 800
    height: 700

    // Right-to-left languages mirror the layout, as the root view does.
    LayoutMirroring.enabled: Texts.rightToLeft
    LayoutMirroring.childrenInherit: true

    InfoMenuButton {
        id: menuButton
        anchors.right: parent.right
        anchors.top: parent.top
    }

    Component { id: menuComponent; InfoMenuButton {} }

    SignalSpy { id: localeSpy; target: menuButton; signalName: "localeChangeRequested" }

    TestCase {
        name: "InfoMenu"
        when: windowShown

        function init() {
            menuButton.locale = null
            localeSpy.clear()
            TextSource.language = "en"
        }

        function menu() { return findChild(menuButton, "infoMenu") }

        function closeByButton(dialog, name) {
            const button = findChild(dialog.footer, name)
            mouseClick(button)
            // A closed dialog destroys itself.
            tryVerify(() => !dialog.visible)
        }

        // Every text of an item tree, in order.
        function texts(item, into) {
            into = into || []
            if (item.text !== undefined && typeof item.text === "string" && item.text !== "" && item.visible)
                into.push(item.text)
            for (let i = 0; i < item.children.length; ++i) texts(item.children[i], into)
            return into
        }
        function count(item, typeName) {
            let n = String(item).startsWith(typeName + "_") || String(item).startsWith(typeName + "(") ? 1 : 0
            for (let i = 0; i < item.children.length; ++i) n += count(item.children[i], typeName)
            return n
        }

        function test_menuHasSixEntriesInOrder() {
            mouseClick(findChild(menuButton, "infoMenuButton"))
            tryCompare(menu(), "opened", true)
            const entries = []
            for (let i = 0; i < menu().count; ++i) {
                const item = menu().itemAt(i)
                entries.push(item.value + ":" + item.text)
                compare(item.height, 48)
            }
            compare(entries, ["about:About Murmel", "help:Help", "contact:Contact Us",
                              "copyright:Copyright Notice", "terms:User Agreement & Terms", "language:Language"])
            menu().close()
            tryVerify(() => !menu().visible)
        }

        function test_choosingAnEntryOpensItsDialog() {
            mouseClick(findChild(menuButton, "infoMenuButton"))
            tryCompare(menu(), "opened", true)
            mouseClick(menu().itemAt(1))
            tryVerify(() => !menu().visible)
            const dialog = findChild(menuButton, "infoDialog")
            verify(dialog)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Help")
            closeByButton(dialog, "infoDialogClose")
        }

        // In a menu just opened, Down goes to the first entry and Up to the last.
        function test_upAndDownInAFreshMenu_data() {
            return [{ tag: "down", key: Qt.Key_Down, index: 0 }, { tag: "up", key: Qt.Key_Up, index: 5 }]
        }
        function test_upAndDownInAFreshMenu(data) {
            mouseClick(findChild(menuButton, "infoMenuButton"))
            tryCompare(menu(), "opened", true)
            keyClick(data.key)
            compare(menu().currentIndex, data.index)
            verify(menu().itemAt(data.index).visualFocus)
            compare(root.Window.activeFocusItem, menu().itemAt(data.index))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu().visible)
        }

        // A dialog shows a scroll indicator at its view's end edge while its
        // contents are taller than the view, and none while they fit.
        function test_scrollIndicatorShowsWhileTheContentsScroll_data() {
            return [
                { tag: "about compact", height: 480, open: "about", language: "en", scrolls: true },
                { tag: "about compact ar", height: 480, open: "about", language: "ar", scrolls: true },
                { tag: "about regular", height: 760, open: "about", language: "en", scrolls: false },
                { tag: "picker compact", height: 480, open: "language", language: "en", scrolls: true },
                { tag: "copyright regular", height: 760, open: "copyright", language: "en", scrolls: false },
            ]
        }
        function test_scrollIndicatorShowsWhileTheContentsScroll(data) {
            root.height = data.height
            TextSource.language = data.language
            const dialog = menuButton._handle(data.open)
            tryCompare(dialog, "opened", true)
            const view = dialog.scrollView
            const indicator = dialog._scrollIndicator
            waitForItemPolished(view)
            compare(view.contentHeight > view.height + 1, data.scrolls,
                    "contents " + view.contentHeight + " in " + view.height)
            compare(indicator.visible, data.scrolls)
            if (data.scrolls) {
                const box = indicator.mapToItem(view, 0, 0, indicator.width, indicator.height)
                const fromEndEdge = data.language === "ar" ? box.x : view.width - (box.x + box.width)
                verify(fromEndEdge >= 0 && fromEndEdge <= 4, "at the end edge: " + fromEndEdge)
                compare(box.height, view.height)
                verify(indicator.size < 1)
                view.contentY = view.contentHeight - view.height
                fuzzyCompare(indicator.position + indicator.size, 1, 0.01)
            }
            dialog.close()
            tryVerify(() => !dialog || !dialog.visible)
            root.height = 700
        }

        // In the compact window the keys scroll a dialog taller than its
        // view, also while its Close button has the focus; a dialog that fits
        // takes none.
        function test_keysScrollTheDialog_data() {
            return [{ tag: "about", open: "about", height: 480 },
                    { tag: "terms", open: "terms", height: 480 },
                    { tag: "terms ar", open: "terms", height: 480, language: "ar" },
                    { tag: "copyright fits", open: "copyright", height: 760 }]
        }
        function test_keysScrollTheDialog(data) {
            root.height = data.height
            TextSource.language = data.language || "en"
            const dialog = menuButton._handle(data.open)
            tryCompare(dialog, "opened", true)
            const view = dialog.scrollView
            waitForItemPolished(view)
            const end = Math.max(0, view.contentHeight - view.height)
            const scrolls = end > 0.5
            compare(scrolls, data.open !== "copyright")
            keyClick(Qt.Key_Down)
            compare(view.contentY, scrolls ? 40 : 0)
            keyClick(Qt.Key_Up)
            compare(view.contentY, 0)
            if (scrolls) {
                keyClick(Qt.Key_PageDown)
                compare(view.contentY, Math.min(end, view.height - 40))
                keyClick(Qt.Key_End)
                compare(view.contentY, end)
                keyClick(Qt.Key_PageUp)
                compare(view.contentY, Math.max(0, end - (view.height - 40)))
                keyClick(Qt.Key_Home)
                compare(view.contentY, 0)
                // Tab reaches the Close button, and the keys still scroll.
                const close = findChild(dialog.footer, "infoDialogClose")
                for (let i = 0; i < 8 && root.Window.activeFocusItem !== close; ++i) keyClick(Qt.Key_Tab)
                compare(root.Window.activeFocusItem, close)
                keyClick(Qt.Key_End)
                compare(view.contentY, end)
            }
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog || !dialog.visible)
            root.height = 700
        }

        function test_otherValuesDoNothing() {
            compare(menuButton._handle("settings"), null)
            compare(menuButton._handle(""), null)
        }

        function test_dialogContents_data() {
            return [
                { tag: "help", title: "Help", contents: "helpContents", first: "Tap the \"Explore\" button to randomly generate a one-of-a-kind sound." },
                { tag: "contact", title: "Contact Us", contents: "contactContents", first: "We truly value your feedback and suggestions." },
                { tag: "copyright", title: "Copyright Notice", contents: "copyrightContents", first: Texts.copyrightLine(ProductInfo.copyrightYear, ProductInfo.copyrightHolder) },
                { tag: "terms", title: "User Agreement & Terms", contents: "termsContents", first: "By using this app you confirm that you have read and agree to the following terms:" },
            ]
        }
        function test_dialogContents(data) {
            const dialog = menuButton._handle(data.tag)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, data.title)
            const contents = findChild(dialog.contentItem, data.contents)
            verify(contents, data.contents)
            compare(texts(contents)[0], data.first)
            closeByButton(dialog, "infoDialogClose")
        }

        function test_helpListsSixItems() {
            const dialog = menuButton._handle("help")
            tryCompare(dialog, "opened", true)
            const shown = texts(findChild(dialog.contentItem, "helpContents"))
            compare(shown.filter(t => t === "· ").length, 6)
            compare(shown[shown.length - 1], "Tap the palette button to switch the background visual theme.")
            closeByButton(dialog, "infoDialogClose")
        }

        // The bullet's space lies between its dot and the text in either
        // direction: from the dot's ink to the bullet's edge next to the
        // text is the same in English and in Arabic.
        function test_bulletKeepsItsSpaceTowardsTheText() {
            const gaps = {}
            for (const language of ["en", "ar"]) {
                TextSource.language = language
                const dialog = menuButton._handle("help")
                tryCompare(dialog, "opened", true)
                const bullet = findChild(findChild(dialog.contentItem, "helpContents"), "bullet")
                waitForRendering(bullet)
                // The test's grab crops by an item's own position: take the
                // window's and read the bullet's place in it.
                const image = grabImage(root)
                const box = bullet.mapToItem(root, 0, 0, bullet.width, bullet.height)
                const x0 = Math.round(box.x), y0 = Math.round(box.y)
                const width = Math.round(box.width), height = Math.round(box.height)
                const luma = (x, y) => { const c = image.pixel(x0 + x, y0 + y); return c.r + c.g + c.b }
                let darkest = 3
                for (let x = 0; x < width; ++x)
                    for (let y = 0; y < height; ++y) darkest = Math.min(darkest, luma(x, y))
                const ink = []
                for (let x = 0; x < width; ++x) {
                    let brightest = 0
                    for (let y = 0; y < height; ++y) brightest = Math.max(brightest, luma(x, y))
                    if (brightest > darkest + 0.3) ink.push(x)
                }
                verify(ink.length > 0, language + ": the dot is drawn")
                gaps[language] = language === "ar" ? ink[0] : width - 1 - ink[ink.length - 1]
                closeByButton(dialog, "infoDialogClose")
            }
            verify(gaps.en >= 3, "a space after the dot: " + gaps.en)
            verify(Math.abs(gaps.ar - gaps.en) <= 1, "Arabic " + gaps.ar + ", English " + gaps.en)
        }

        function test_termsShowThreeSectionsAndFiveItems() {
            const dialog = menuButton._handle("terms")
            tryCompare(dialog, "opened", true)
            const contents = findChild(dialog.contentItem, "termsContents")
            compare(count(contents, "SectionTitle"), 3)
            compare(count(contents, "HelpItem"), 5)
            const shown = texts(contents)
            compare(shown[1], "1. The App and Its Features")
            compare(shown[shown.length - 1], "Official website: " + ProductInfo.websiteUrl)
            closeByButton(dialog, "infoDialogClose")
        }

        function test_tapOutsideCloses() {
            const dialog = menuButton._handle("copyright")
            tryCompare(dialog, "opened", true)
            mouseClick(root, 5, root.height - 5)
            tryVerify(() => !dialog.visible)
        }

        function test_contactValuesCanBeCopied() {
            const dialog = menuButton._handle("contact")
            tryCompare(dialog, "opened", true)
            const value = findChild(dialog.contentItem, "selectableValue")
            compare(value.text, ProductInfo.contactEmail)
            verify(value.selectByMouse)
            value.selectAll()
            compare(value.selectedText, ProductInfo.contactEmail)
            closeByButton(dialog, "infoDialogClose")
        }

        // A right click or a long press over an unselected value selects all
        // of it first, so that Copy takes it in one step; a value that is
        // partly selected keeps its selection. Selecting one value lets the
        // other's selection go.
        function test_copyMenuOnRightClickAndLongPress() {
            const dialog = menuButton._handle("contact")
            tryCompare(dialog, "opened", true)
            const contents = findChild(dialog.contentItem, "contactContents")
            const email = findChild(contents.children[1], "selectableValue")
            const website = findChild(contents.children[2], "selectableValue")
            compare(email.text, ProductInfo.contactEmail)
            compare(website.text, ProductInfo.websiteUrl)
            const menuOf = (value) => findChild(value, "selectionMenu")
            const choose = (value, name) => {
                mouseClick(findChild(menuOf(value), name))
                tryCompare(menuOf(value), "visible", false)
            }

            mouseClick(email, 5, 5, Qt.RightButton)
            tryCompare(menuOf(email), "opened", true)
            compare(findChild(menuOf(email), "copyItem").text, "Copy")
            compare(findChild(menuOf(email), "selectAllItem").text, "Select All")
            compare(email.selectedText, ProductInfo.contactEmail)
            verify(findChild(menuOf(email), "copyItem").enabled)
            choose(email, "copyItem")
            const pasted = createTemporaryQmlObject("import QtQuick; TextEdit {}", root)
            pasted.paste()
            compare(pasted.text, ProductInfo.contactEmail)

            website.select(0, 5)
            mouseClick(website, 5, 5, Qt.RightButton)
            tryCompare(menuOf(website), "opened", true)
            compare(website.selectedText, ProductInfo.websiteUrl.slice(0, 5))
            compare(email.selectedText, "", "selecting the website lets the e-mail go")
            choose(website, "selectAllItem")
            compare(website.selectedText, ProductInfo.websiteUrl)

            mousePress(email, 5, 5)
            tryCompare(menuOf(email), "opened", true, 3000)
            mouseRelease(email, 5, 5)
            compare(email.selectedText, ProductInfo.contactEmail)
            compare(website.selectedText, "")
            verify(findChild(menuOf(email), "copyItem").enabled)
            choose(email, "copyItem")
            closeByButton(dialog, "infoDialogClose")
        }

        function test_copyMenuSpeaksTheLanguage() {
            TextSource.language = "ja"
            const dialog = menuButton._handle("about")
            tryCompare(dialog, "opened", true)
            const selectionMenu = findChild(findChild(dialog.contentItem, "selectableValue"), "selectionMenu")
            compare(findChild(selectionMenu, "copyItem").text, "コピー")
            compare(findChild(selectionMenu, "selectAllItem").text, "すべてを選択")
            closeByButton(dialog, "infoDialogClose")
        }

        // A label and its value keep their gap in every language, however
        // the label is set.
        function test_labelsKeepAGapToTheirValues_data() {
            return ["ar", "de", "en", "es", "fr", "it", "ja", "pt", "ru", "zh"].map(code => ({ tag: code, code: code }))
        }
        function test_labelsKeepAGapToTheirValues(data) {
            TextSource.language = data.code
            const dialog = menuButton._handle("contact")
            tryCompare(dialog, "opened", true)
            const contents = findChild(dialog.contentItem, "contactContents")
            const value = findChild(contents, "selectableValue")
            const label = findChild(value.parent, "label")
            verify(label.contentWidth <= label.width, label.text)
            const labelBox = label.mapToItem(contents, 0, 0, label.width, label.height)
            const valueBox = value.mapToItem(contents, 0, 0, value.width, value.height)
            const gap = Texts.rightToLeft ? labelBox.x - (valueBox.x + valueBox.width)
                                          : valueBox.x - (labelBox.x + labelBox.width)
            verify(gap >= 8, "gap " + gap)
            // The intro keeps the dialogs' paragraph spacing to the first row.
            const intro = findChild(contents, "contactIntro")
            const introBox = intro.mapToItem(contents, 0, 0, intro.width, intro.height)
            compare(labelBox.y - (introBox.y + introBox.height - intro.bottomPadding), 12)
            closeByButton(dialog, "infoDialogClose")
        }

        // The label column is as wide as the language's longer label needs,
        // so both labels keep the body size on one line, in the same column.
        function test_labelsKeepTheBodySize_data() {
            const cases = []
            for (const code of ["en", "ja", "ar"])
                for (const open of ["about", "contact"]) cases.push({ tag: code + " " + open, code: code, open: open })
            return cases
        }
        function test_labelsKeepTheBodySize(data) {
            TextSource.language = data.code
            const dialog = menuButton._handle(data.open)
            tryCompare(dialog, "opened", true)
            const contents = findChild(dialog.contentItem, data.open + "Contents")
            const rows = []
            const collect = (item) => {
                if (item.objectName === "label" && item.fit !== undefined) rows.push(item)
                for (let i = 0; i < item.children.length; ++i) collect(item.children[i])
            }
            collect(contents)
            compare(rows.length, 2)
            for (const label of rows) {
                compare(label.font.pixelSize, 14, label.text)
                compare(label.lineCount, 1, label.text)
                verify(label.contentWidth <= label.width, label.text)
                compare(label.width, rows[0].width)
            }
            compare(rows[0].width > 84, data.code !== "en", "column " + rows[0].width)
            closeByButton(dialog, "infoDialogClose")
        }

        // "© 2026 Murmel Studio. …" starts with neutral and Latin characters;
        // in Arabic it still reads right to left, aligned with the rest.
        function test_mixedScriptTextTakesTheLanguagesDirection() {
            TextSource.language = "ar"
            const dialog = menuButton._handle("copyright")
            tryCompare(dialog, "opened", true)
            const line = findChild(dialog.contentItem, "copyrightLine")
            verify(line.text.indexOf("Murmel") > 0, line.text)
            compare(line.effectiveHorizontalAlignment, Text.AlignRight)
            const body = line.parent.children[1]
            compare(body.effectiveHorizontalAlignment, Text.AlignRight)
            closeByButton(dialog, "infoDialogClose")
            TextSource.language = "en"
            const english = menuButton._handle("copyright")
            tryCompare(english, "opened", true)
            compare(findChild(english.contentItem, "copyrightLine").effectiveHorizontalAlignment, Text.AlignLeft)
            closeByButton(english, "infoDialogClose")
        }

        // The tooltip "Menu" gives way to the menu it opens.
        function test_toolTipHidesWhenTheMenuOpens() {
            // A button of its own, which no earlier click has touched.
            const fresh = createTemporaryObject(menuComponent, root, { x: 200, y: 200 })
            const button = findChild(fresh, "infoMenuButton")
            const toolTip = findChild(button, "toolTip")
            // The pointer is moved again and again, as the test window's own
            // hover updates forget where it rests.
            for (let i = 0; i < 40 && !toolTip.visible; ++i) {
                mouseMove(button, button.width / 2 + (i % 2), button.height / 2)
                wait(50)
            }
            verify(toolTip.visible)
            compare(toolTip.text, "Menu")
            mouseClick(button)
            const opened = findChild(fresh, "infoMenu")
            tryCompare(opened, "opened", true)
            verify(!toolTip.visible)
            keyClick(Qt.Key_Escape)
            tryCompare(opened, "visible", false)
        }

        function test_aboutVersionAskedOncePerProcessAfterSuccess() {
            // Unanswered, then failed: the dash stays.
            let dialog = menuButton._handle("about")
            tryCompare(dialog, "opened", true)
            const before = FakeAppInfo.requests
            verify(before >= 1)
            const version = findChild(dialog.contentItem, "versionLine")
            compare(version.text, "Version —")
            FakeAppInfo.failAll()
            wait(20)
            compare(version.text, "Version —")
            closeByButton(dialog, "infoDialogClose")

            // After a failure the next opening asks again; the answer shows.
            dialog = menuButton._handle("about")
            tryCompare(dialog, "opened", true)
            compare(FakeAppInfo.requests, before + 1)
            FakeAppInfo.answerAll("1.2.3")
            tryCompare(findChild(dialog.contentItem, "versionLine"), "text", "Version 1.2.3")
            closeByButton(dialog, "infoDialogClose")

            // Later openings use the kept answer without asking.
            dialog = menuButton._handle("about")
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "versionLine").text, "Version 1.2.3")
            compare(FakeAppInfo.requests, before + 1)
            const shown = texts(findChild(dialog.contentItem, "aboutContents"))
            compare(shown.slice(0, 3), ["Murmel", "Discover sounds never heard before", "Version 1.2.3"])
            verify(findChild(dialog.contentItem, "appIcon").status === Image.Ready)
            closeByButton(dialog, "infoDialogClose")
        }

        function picker() { return findChild(menuButton, "languagePicker") }
        function row(i) { return findChild(picker().contentItem, "languageRow" + i) }

        function test_pickerFollowingTheSystemMarksTheFirstRow() {
            menuButton._handle("language")
            tryCompare(picker(), "opened", true)
            compare(picker().title, "Language")
            const labels = []
            for (let i = 0; i < 11; ++i) labels.push(row(i).text)
            compare(labels, ["Follow System", "English", "简体中文", "Français", "Español", "Русский",
                             "Deutsch", "Italiano", "Português", "日本語", "العربية"])
            verify(row(0).checked && row(0).highlighted)
            for (let i = 1; i < 11; ++i) verify(!row(i).checked && !row(i).highlighted, i)
            mouseClick(row(0))
            wait(50)
            verify(picker().opened, "choosing the marked row keeps the picker open")
            compare(localeSpy.count, 0)
            closeByButton(picker(), "languageClose")
            compare(localeSpy.count, 0)
        }

        // The first Tab in the picker reaches the first row, the next ones
        // the rows in order.
        function test_pickerTabStartsAtTheFirstRow() {
            menuButton._handle("language")
            tryCompare(picker(), "opened", true)
            const focused = () => root.Window.activeFocusItem
            keyClick(Qt.Key_Tab)
            compare(focused(), row(0))
            verify(row(0).visualFocus)
            keyClick(Qt.Key_Tab)
            compare(focused(), row(1))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker() || !picker().visible)
        }

        // In the compact window the picker shows a few rows: Tab and the
        // arrows reach every row with the ring, each scrolled whole into
        // view, and Enter picks the row in view. The rows keep clear of the
        // scroll indicator at the end edge.
        function test_pickerKeepsTheKeyboardsRowInView_data() {
            return [{ tag: "en", language: "en" }, { tag: "ar", language: "ar" }]
        }
        function test_pickerKeepsTheKeyboardsRowInView(data) {
            root.height = 480
            TextSource.language = data.language
            menuButton.locale = "de"
            menuButton._handle("language")
            tryCompare(picker(), "opened", true)
            const view = picker().scrollView
            waitForItemPolished(view)
            verify(view.contentHeight > view.height + 48, "the rows overflow the list")
            const indicator = picker()._scrollIndicator
            verify(indicator.visible)
            const bar = indicator.mapToItem(view, 0, 0, indicator.width, indicator.height)
            const focused = () => root.Window.activeFocusItem
            const inView = (i) => {
                const box = row(i).mapToItem(view, 0, 0, row(i).width, row(i).height)
                return box.y >= -0.01 && box.y + box.height <= view.height + 0.01
            }
            for (let i = 0; i < 11; ++i) {
                const box = row(i).mapToItem(view, 0, 0, row(i).width, row(i).height)
                verify(data.language === "ar" ? box.x >= bar.x + bar.width : box.x + box.width <= bar.x,
                       "row " + i + " clear of the indicator")
            }
            for (let i = 0; i < 11; ++i) {
                keyClick(Qt.Key_Tab)
                compare(focused(), row(i))
                verify(row(i).visualFocus)
                verify(inView(i), "row " + i + " in view")
            }
            for (let i = 9; i >= 0; --i) {
                keyClick(Qt.Key_Up)
                compare(focused(), row(i))
                verify(row(i).visualFocus, "ring on row " + i)
                verify(inView(i), "row " + i + " in view")
            }
            for (let i = 1; i <= 9; ++i) keyClick(Qt.Key_Down)
            compare(focused(), row(9))
            verify(row(9).visualFocus && inView(9))
            localeSpy.clear()
            keyClick(Qt.Key_Return)
            compare(localeSpy.count, 1)
            compare(localeSpy.signalArguments[0][0], "ja")
            tryVerify(() => !picker() || !picker().visible)
            root.height = 700
        }

        function test_choosingGermanClosesThenAsksForIt() {
            menuButton._handle("language")
            const p = picker()
            tryCompare(p, "opened", true)
            let closedFirst = false
            localeSpy.clear()
            menuButton.localeChangeRequested.connect(function check() {
                closedFirst = !p.visible || !p.opened
                menuButton.localeChangeRequested.disconnect(check)
            })
            mouseClick(row(6))
            compare(localeSpy.count, 1)
            compare(localeSpy.signalArguments[0][0], "de")
            verify(closedFirst, "the picker closes before the change")
            tryVerify(() => !p.visible)
        }

        function test_chosenLanguageIsMarkedAndFollowSystemGivesNull() {
            menuButton.locale = "de"
            menuButton._handle("language")
            tryCompare(picker(), "opened", true)
            verify(row(6).checked && row(6).highlighted)
            verify(!row(0).checked)
            mouseClick(row(0))
            compare(localeSpy.count, 1)
            compare(localeSpy.signalArguments[0][0], null)
        }

        function test_textsFollowTheLanguage() {
            TextSource.language = "de"
            const dialog = menuButton._handle("help")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Hilfe")
            compare(menu().itemAt(0).text, Texts.menuAbout)
            verify(Texts.menuAbout !== "About Murmel")
            compare(findChild(dialog.footer, "infoDialogClose").text, Texts.close)
            closeByButton(dialog, "infoDialogClose")
        }
    }
}
