// Under AddressSanitizer the JVM in these tests needs two things: its own SIGSEGV
// handling (it faults on purpose for null checks and safepoints), and its memory kept
// to the end is not ours to report. Leaks of our own code are still reported.
extern "C" {

const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

} // extern "C"
