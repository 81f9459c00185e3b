// Switching the process's local time zone inside one test, for conversions that must not
// depend on it.
#ifndef QV_TESTS_SUPPORT_LOCAL_TIME_ZONE_H
#define QV_TESTS_SUPPORT_LOCAL_TIME_ZONE_H

#include <cstdlib>
#include <ctime>
#include <string>

namespace qvtest {

// The process's local time zone is `zone` while it lives; then the one before comes back.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        hadPrevious_ = old != nullptr;
        if (old != nullptr)
            previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (hadPrevious_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace qvtest

#endif
