#pragma once

// Raises a re-entrance flag for a scope and lowers it however the scope ends, so a failure
// part way never leaves the flag up and blocks every later call.
class Flag_Raised {
public:
  explicit Flag_Raised(bool &flag) : flag_(flag) { flag_ = true; }
  ~Flag_Raised() { flag_ = false; }
  Flag_Raised(const Flag_Raised &) = delete;
  Flag_Raised &operator=(const Flag_Raised &) = delete;

private:
  bool &flag_;
};
