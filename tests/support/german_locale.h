// A German desktop for the span of a test: the C library's locale (decimal
// comma for printf and friends) and, in programs with Qt, QLocale's default.
// Files written meanwhile must come out byte for byte as under "C".
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef QT_CORE_LIB
#include <QLocale>
#endif

class GermanLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    GermanLocale() {
        if (const char* old = std::setlocale(LC_ALL, nullptr))
            previous_ = old;
        active_ = std::setlocale(LC_ALL, kName) != nullptr;
#ifdef QT_CORE_LIB
        previousQt_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
#endif
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
#ifdef QT_CORE_LIB
        QLocale::setDefault(previousQt_);
#endif
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // The locale is there and in force (its decimal mark is the comma).
    bool active() const {
        return active_ && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }

    // Where the machine lacks the locale a test has nothing to show: CI must
    // have it (tools/deps.sh generates it), elsewhere the test is skipped.
    static bool required() {
        return std::getenv("CI") && std::strcmp(std::getenv("CI"), "true") == 0;
    }

private:
    std::string previous_ = "C";
    bool active_ = false;
#ifdef QT_CORE_LIB
    QLocale previousQt_;
#endif
};

// In a test body: fails in CI and skips elsewhere when `guard` is not active.
#define ZV_EXPECT_GERMAN_LOCALE(guard)                                                             \
    do {                                                                                           \
        if (!(guard).active()) {                                                                   \
            if (GermanLocale::required())                                                          \
                FAIL() << "the locale " << GermanLocale::kName << " is missing (tools/deps.sh)";   \
            GTEST_SKIP() << "the locale " << GermanLocale::kName << " is missing";                 \
        }                                                                                          \
    } while (false)
