// The two forms of a loop over many bytes or pixels. The vector form takes sixteen bytes, or four
// pixels, at a time with the SSE2 instructions that every x86-64 processor has; its plain twin takes
// one at a time and gives the same results on every processor. Each such loop builds both wherever
// the vector form can be built and takes the form it runs as an argument: the program passes the
// fastest one (FastestLoopForm), and the tests run every form against one definition.
#pragma once

#if defined(__SSE2__)
// The vector forms are built: their files include <emmintrin.h> under this name.
#define QUORVI_LOOP_FORM_SSE2 1
#endif

namespace quorvi {

enum class LoopForm { Plain, Sse2 };

// Whether this build holds `form`. The plain form is always built; on x86-64 so is the vector form,
// and every x86-64 processor runs it.
constexpr bool HasLoopForm(LoopForm form) {
#ifdef QUORVI_LOOP_FORM_SSE2
  return form == LoopForm::Plain || form == LoopForm::Sse2;
#else
  return form == LoopForm::Plain;
#endif
}

// The form the program runs: the vector form where it is built, else the plain one.
constexpr LoopForm FastestLoopForm() { return HasLoopForm(LoopForm::Sse2) ? LoopForm::Sse2 : LoopForm::Plain; }

constexpr const char* LoopFormName(LoopForm form) { return form == LoopForm::Sse2 ? "Sse2" : "Plain"; }

}  // namespace quorvi
