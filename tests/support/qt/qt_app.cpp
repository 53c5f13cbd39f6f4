// One QApplication for the whole test program, made before the first test
// runs (listing the tests needs none). Linked into every widget test program
// as an object file, so that its registration is never dropped by the linker.
#include <gtest/gtest.h>

#include <errno.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The test program's own name, as Qt would get it from main().
        std::snprintf(name_, sizeof name_, "%s", program_invocation_short_name);
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[64] = {};
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
