// The language the application starts in and switches to: the system's, a
// stored choice, a bad settings file, the language picker's choice; Qt's
// own translations and the right-to-left layout that come with it.
#include "app/main/murmel_main.h"

#include "app/l10n/generated/app_localizations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Filled by recordLog while it is installed as the message handler, and cleared before each start,
// so checks see only the messages of the run under test.
QStringList loggedLines;
// While installed, it takes the place of the previous handler, so messages are collected rather
// than printed.
void recordLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  loggedLines << message;
}

// Counts log lines that begin with the settings read-failure prefix. Each stored-file case states
// how many such lines one start must produce.
int readFailures() {
  int count = 0;
  for (const QString& line : loggedLines)
    if (line.startsWith(QStringLiteral("设置读取失败: "))) ++count;
  return count;
}

// AppDataLocation is built from the organization and application names and resolved under the HOME
// that main sets.
QString settingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/settings.json");
}

void writeSettings(const QByteArray& content) {
  // The folder is created first because a fresh home has none. An ASSERT failure here only returns
  // from this helper, and the test goes on.
  QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
  QFile file(settingsPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

QByteArray readSettings() {
  QFile file(settingsPath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StartupLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names first, so that the settings path is the application's.
    QCoreApplication::setOrganizationName(QStringLiteral("Murmel"));
    QCoreApplication::setApplicationName(QStringLiteral("Murmel"));
    // Removing the file makes each test begin as a first start.
    QFile::remove(settingsPath());
    loggedLines.clear();
    _previousHandler = qInstallMessageHandler(recordLog);
  }
  void TearDown() override {
    // The window is released before the engine it was built with.
    window.reset();
    engine.reset();
    qInstallMessageHandler(_previousHandler);
  }

  // Starts the application as the host does, with this system language.
  void start(std::optional<QString> systemLocale) {
    // Each start gets a fresh engine. The lambda answers the system-locale query with the given
    // value, and nullopt means no system locale is reported.
    engine = std::make_unique<QQmlEngine>();
    window = murmelMain(*engine, [systemLocale] { return systemLocale; });
    ASSERT_TRUE(window) << loggedLines.join('\n').toStdString();
    state = window->findChild<MurmelAppState*>();
    ASSERT_NE(state, nullptr);
  }

  // A text as the application's texts give it to every view.
  QString text(const char* key) const {
    QQmlComponent component(engine.get());
    // Reads Texts.<key> through a tiny QML object in this engine, so the value is what views see
    // for the current language. An empty string comes back if the object cannot be created, with
    // the error recorded.
    component.setData(QByteArray("import QtQml\nimport Murmel\nQtObject { property string value: "
                                 "Texts.") +
                          key + " }",
                      QUrl());
    std::unique_ptr<QObject> reader(component.create());
    EXPECT_TRUE(reader) << component.errorString().toStdString();
    return reader ? reader->property("value").toString() : QString();
  }

  void chooseLanguage(const QString& tag) {
    // The spy is set up before the call so the signal cannot be missed, and wait runs the event
    // loop for up to five seconds. An empty tag means following the system again.
    QSignalSpy switched(state, &MurmelAppState::localeChanged);
    QMetaObject::invokeMethod(window.get(), "_setLocale", Q_ARG(QVariant, tag));
    ASSERT_TRUE(switched.wait(5000));
  }

  // An item anchored to the left inside the window's content: it sits at
  // the right when the layout is mirrored.
  qreal leftAnchoredX() {
    // The holder is 200 wide and the probe 10 wide. A mirrored layout therefore places the probe
    // at 200 - 10 = 190 and an unmirrored one at 0, while -1 signals that the holder could not be
    // built.
    QQmlComponent component(engine.get());
    component.setData(
        "import QtQuick\nItem { width: 200; height: 100\n"
        "  Item { objectName: \"probe\"; width: 10; height: 10;"
        " anchors.left: parent.left } }",
        QUrl());
    auto* holder = qobject_cast<QQuickItem*>(component.create(engine->rootContext()));
    EXPECT_NE(holder, nullptr) << component.errorString().toStdString();
    if (holder == nullptr) return -1;
    // Parenting into the window's content makes the holder take the window's layout direction, and
    // the QObject parent ties its lifetime to the window.
    holder->setParentItem(window->contentItem());
    holder->setParent(window.get());
    const qreal x = holder->findChild<QQuickItem*>("probe")->x();
    return x;
  }

  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  MurmelAppState* state = nullptr;

 private:
  QtMessageHandler _previousHandler = nullptr;
};

QString hintOf(const char* language) {
  // Expected texts come straight from the localization set for that language, independent of the
  // running application.
  return lookupAppLocalizations(QLocale(QString::fromLatin1(language)))->exploreHint();
}

struct FirstStart {
  std::optional<QString> system;
  const char* language;
  const char* qtCancel;  // Qt's own text for its Cancel button
};

TEST_F(StartupLanguage, FirstStartFollowsTheSystemLanguage) {
  // A hyphenated tag is accepted like an underscored one. Korean, which is outside the ten, and a
  // missing system locale both fall back to English.
  const FirstStart cases[] = {
      {QStringLiteral("de_DE"), "de", "Abbrechen"},
      {QStringLiteral("pt-BR"), "pt", "Cancelar"},
      {QStringLiteral("ko_KR"), "en", "Cancel"},
      {std::nullopt, "en", "Cancel"},
  };
  for (const FirstStart& c : cases) {
    SCOPED_TRACE(c.system.value_or("no system locale").toStdString());
    start(c.system);
    EXPECT_EQ(state->chosenLocale(), QString());
    EXPECT_EQ(state->localeName(), c.language);
    EXPECT_EQ(window->property("locale").value<QLocale>().language(),
              QLocale(c.language).language());
    EXPECT_EQ(text("exploreHint"), hintOf(c.language));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QString::fromUtf8(c.qtCancel));
    EXPECT_FALSE(state->rightToLeft());
    EXPECT_FALSE(QFile::exists(settingsPath())) << "a first start writes nothing";
    EXPECT_TRUE(loggedLines.filter("设置").isEmpty());
    // Each case starts again, and no file is written, so the cases do not affect each other.
    window.reset();
    engine.reset();
  }
}

TEST_F(StartupLanguage, AStoredChoiceWinsOverTheSystem) {
  writeSettings(R"({"languageTag":"de"})");
  start(QStringLiteral("fr_FR"));
  EXPECT_EQ(state->chosenLocale(), "de");
  EXPECT_EQ(state->localeName(), "de");
  EXPECT_EQ(text("exploreHint"), hintOf("de"));
}

struct StoredFile {
  const char* content;
  int readFailures;
};

TEST_F(StartupLanguage, AnUnusableOrEmptyFileFollowsTheSystem) {
  // A wrong value type, an array and non-JSON text each log one read failure. An empty object,
  // null and an empty tag are files with no choice and log none.
  const StoredFile cases[] = {
      {R"({"languageTag": 5})", 1},   {"[\"de\"]", 1},
      {"languageTag=de", 1},          {"{}", 0},
      {R"({"languageTag":null})", 0}, {R"({"languageTag":""})", 0},
  };
  for (const StoredFile& c : cases) {
    SCOPED_TRACE(c.content);
    // SetUp runs once for the whole loop, so the log is cleared per case.
    loggedLines.clear();
    writeSettings(c.content);
    start(QStringLiteral("it_IT"));
    EXPECT_EQ(state->chosenLocale(), QString());
    EXPECT_EQ(state->localeName(), "it");
    EXPECT_EQ(text("exploreHint"), hintOf("it"));
    EXPECT_EQ(readFailures(), c.readFailures) << loggedLines.join('\n').toStdString();
    window.reset();
    engine.reset();
  }
}

TEST_F(StartupLanguage, ChoosingALanguageWritesTheFileFirstAndKeepsTheHome) {
  // The extra key is dropped when the choice is saved, so afterwards the file holds only the
  // language tag.
  writeSettings(R"({"languageTag":"fr","x":1})");
  start(QStringLiteral("en_US"));
  EXPECT_EQ(text("exploreHint"), hintOf("fr"));
  QQuickItem* home = window->contentItem()->childItems().value(0);
  ASSERT_NE(home, nullptr);

  QByteArray fileWhenSwitched;
  // Reads the file at the moment the switch is announced, which shows the write happened first.
  // Using the window as context removes the connection along with the window.
  QObject::connect(state, &MurmelAppState::localeChanged, window.get(),
                   [&] { fileWhenSwitched = readSettings(); });
  chooseLanguage("de");
  EXPECT_EQ(fileWhenSwitched, R"({"languageTag":"de"})") << "the file is written before the switch";
  EXPECT_EQ(state->localeName(), "de");
  EXPECT_EQ(text("exploreHint"), hintOf("de"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
  EXPECT_EQ(window->contentItem()->childItems().value(0), home) << "the home screen is kept";

  // The next start shows German whatever the system says.
  window.reset();
  engine.reset();
  start(QStringLiteral("ja_JP"));
  EXPECT_EQ(state->localeName(), "de");

  // Following the system again.
  chooseLanguage(QString());
  // Following the system is stored as an empty tag rather than as a removed file.
  EXPECT_EQ(readSettings(), R"({"languageTag":""})");
  EXPECT_EQ(state->localeName(), "ja");
  EXPECT_EQ(text("exploreHint"), hintOf("ja"));
}

TEST_F(StartupLanguage, ArabicLaysTheWindowOutRightToLeft) {
  start(QStringLiteral("ar_EG"));
  EXPECT_EQ(state->localeName(), "ar");
  EXPECT_TRUE(state->rightToLeft());
  EXPECT_EQ(text("exploreHint"), hintOf("ar"));
  QCoreApplication::processEvents();  // Qt takes the text direction from its translations
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(leftAnchoredX(), 190);

  chooseLanguage("en");
  // This gives Qt the chance to take the direction from the English translations.
  QCoreApplication::processEvents();
  EXPECT_FALSE(state->rightToLeft());
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(leftAnchoredX(), 0);
}

TEST_F(StartupLanguage, AStoredTagOutsideTheTenIsKeptAndShowsEnglish) {
  writeSettings(R"({"languageTag":"ko"})");
  start(QStringLiteral("de_DE"));
  // The unsupported tag is kept as both the choice and the locale name, while the texts fall back
  // to English.
  EXPECT_EQ(state->chosenLocale(), "ko");
  EXPECT_EQ(state->localeName(), "ko");
  EXPECT_EQ(text("exploreHint"), hintOf("en"));
}

}  // namespace

int main(int argc, char** argv) {
  // Every run keeps its files in a home folder of its own.
  QTemporaryDir home;
  // Pointing HOME at a temporary folder and clearing the XDG variables makes QStandardPaths derive
  // the settings path from that folder. The folder is removed when main returns, after the
  // application object is gone.
  qputenv("HOME", home.path().toUtf8());
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) qunsetenv(name);
  // The offscreen platform lets windows be created without a display, unless the caller has
  // already chosen a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
