// A shared library with no functions of its own, put in the place of one the
// programs load at run time (through LD_LIBRARY_PATH): loading it fails as
// loading a library too old or not the one expected would, so the tests see
// what a program does then.
extern "C" int etudes_empty_library() { return 0; }
