// Puts a library global back as it was when the scope that holds the guard ends,
// on every way out of a test (a failed assertion included), so one test's fakes
// never leak into the next.
//
//   const Restored<game::Functions> functions(game::fn);  // then set the fakes
#pragma once

template <typename T>
class Restored {
  public:
    explicit Restored(T& global) : global_(global), saved_(global) {}
    ~Restored() { global_ = saved_; }
    Restored(const Restored&) = delete;
    Restored& operator=(const Restored&) = delete;

  private:
    T& global_;
    T saved_;
};
