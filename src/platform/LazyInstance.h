#pragma once

#include <memory>

// The state behind a static facade: made on first use, dropped by reset() so that each test can
// start from a fresh one. T is usually a struct private to one .cpp file, so every facade gets a
// slot of its own.
template <typename T>
class LazyInstance {
public:
    static T& get()
    {
        std::unique_ptr<T>& instance = slot();
        if (!instance)
            instance = std::make_unique<T>();
        return *instance;
    }

    static bool exists() { return slot() != nullptr; }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
