// The entry of a Qt Quick Test executable: the tst_*.qml files of the test's
// folder, with the application's QML module importable and test helpers
// registered by the test (see quick_test_setup.h).
#include "quick_test_setup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class QuickTestSetup : public QObject {
  Q_OBJECT

 public slots:
  void applicationAvailable() { murmelQuickTestApplicationAvailable(); }
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral(MURMEL_QML_IMPORT_DIR));
    murmelQuickTestEngineAvailable(engine);
  }
};

// One level of indirection, so that the test's name macro is expanded first.
#define MURMEL_QUICK_TEST_MAIN(name, setup) QUICK_TEST_MAIN_WITH_SETUP(name, setup)
MURMEL_QUICK_TEST_MAIN(MURMEL_QUICK_TEST_NAME, QuickTestSetup)

#include "quick_test_main.moc"
