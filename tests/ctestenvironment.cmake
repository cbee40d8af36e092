# Read by ctest before it runs the tests: the locale, time zone and display platform every test
# runs with. (A list given to gtest_discover_tests' ENVIRONMENT property is split at its
# semicolons, so only its first entry would reach the tests.)
set(ENV{LANG} "C.UTF-8")
set(ENV{LC_ALL} "C.UTF-8")
set(ENV{TZ} "UTC")
set(ENV{QT_QPA_PLATFORM} "offscreen")
