#pragma once
// The signals that a fault of the program itself raises (std::abort and
// std::terminate included). Their handlers may only do what is safe in a
// signal, and then let the fault end the program as it would have.

#include <csignal>

namespace duemark {

inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

}  // namespace duemark
