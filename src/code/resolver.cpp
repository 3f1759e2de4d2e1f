// Second compile phase: names become function references, constants or variable ids;
// literals become values.
#include "code/compiler.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/tokens.h"
#include "code/variables.h"

namespace hearth {

// Builds out index for index with in, so each token keeps its position and every kind other than
// names, numbers and strings passes through unchanged. A name becomes a function only when (
// directly follows it; otherwise a known constant wins over a variable.
bool ResolveTokens(const CCode* code, const std::vector<RToken1>& in, std::vector<RToken2>& out) {
  out.clear();
  out.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const RToken1& t = in[i];
    RToken2& r = out[i];
    r.position = t.position;
    r.kind = t.kind;
    if (t.kind == tok::Name) {
      if (i + 1 < in.size() && in[i + 1].kind == tok::LParen) {
        int32_t index = 0;
        if (!FindFunction(t.text, index)) {
          // An unknown function name stops resolution at the first such name, and the error
          // message includes the name.
          RecordCodeError(code, t.position, "Unknown function or script: " + t.text);
          return false;
        }
        r.kind = tok::Function;
        r.index = index;
      } else if (FindConstant(t.text, r.value)) {
        r.kind = tok::Constant;
      } else {
        r.kind = tok::Variable;
        // Any name that is not a function or constant resolves to a variable id; no failure is
        // checked here.
        r.index = FindVariableId(t.text);
      }
    } else if (t.kind == tok::Number) {
      r.kind = tok::Constant;
      r.value = RValue(NumberValue(t.text));
    } else if (t.kind == tok::String) {
      r.kind = tok::Constant;
      r.value = RValue(std::string_view(t.text));
    }
  }
  return true;
}

}  // namespace hearth
