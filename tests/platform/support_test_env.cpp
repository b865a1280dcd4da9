// Shared by the Qt tests of the console's components: one offscreen QApplication, and
// per-user settings and config files in a fresh folder, never the developer's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        // Test mode puts settings under ~/.qttest, so HOME moves too.
        setenv("HOME", config_.path().toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", (config_.path() + "/config").toUtf8().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QStandardPaths::setTestModeEnabled(true);
        static int argc = 1;
        static char name[] = "quenta-support-test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QTemporaryDir config_;
    QApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
