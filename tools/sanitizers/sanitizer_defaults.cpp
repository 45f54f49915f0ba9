// Run-time defaults of the sanitizer build (cmake -DVV_SANITIZE=ON), linked
// into every program of that build: the show, its tools and the tests carry
// them wherever they are started from, so no environment has to be set up.
//
// - Any report ends the program with exit code 66. The show and its tools use
//   exit code 1 for a damaged asset, and a sanitizer report must never pass
//   for that.
// - Leaks are checked at exit, except those listed in leaks.supp (libraries
//   and drivers that keep memory until the process ends, each with its reason).
// - The run-time does not follow the dynamic TLS blocks of loaded libraries
//   (intercept_tls_get_addr=0). Clang 14's run-time guesses each block's
//   extent from a header that only an old, patched glibc wrote. Debian's
//   glibc allocates the blocks with malloc, and one that happens to start 16
//   bytes past a page boundary is read as a range of garbage, on which the
//   leak check's thread tracer dies ("Tracer caught signal 11", exit 66) at
//   the end of an otherwise clean run, now and then, in any program that
//   loaded the GL driver. Being malloc blocks kept in each thread's vector,
//   they and what they point to are still reached by the ordinary heap scan.
// - Both environment variables still work and override these defaults.

#ifndef VV_LEAK_SUPPRESSIONS
#error "VV_LEAK_SUPPRESSIONS names the leak suppression file"
#endif

extern "C" {

const char* __asan_default_options() {
  return "exitcode=66:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1:abort_on_error=0:intercept_tls_get_addr=0";
}

const char* __lsan_default_options() {
  return "exitcode=66:print_suppressions=0:suppressions=" VV_LEAK_SUPPRESSIONS;
}

const char* __ubsan_default_options() { return "exitcode=66:print_stacktrace=1:halt_on_error=1"; }

}  // extern "C"
