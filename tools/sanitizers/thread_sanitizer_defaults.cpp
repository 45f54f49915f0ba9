// Run-time defaults of the ThreadSanitizer build (cmake
// -DVV_THREAD_SANITIZE=ON), linked into every program of that build so no
// environment has to be set up: the first report ends the program with exit
// code 66, which no test or tool uses for anything else. TSAN_OPTIONS still
// overrides these. thread.supp lists the libraries' reports left out, each
// with its reason.
#ifndef VV_THREAD_SUPPRESSIONS
#error "VV_THREAD_SUPPRESSIONS names the suppression file"
#endif

extern "C" {

const char* __tsan_default_options() {
  return "exitcode=66:halt_on_error=1:second_deadlock_stack=1:suppressions=" VV_THREAD_SUPPRESSIONS;
}

}  // extern "C"
