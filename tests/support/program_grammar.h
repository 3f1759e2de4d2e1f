#pragma once
// Random programs from a small grammar over every statement, operator, owner, array form
// and call of the language. The fuzzer draws the choices from its input's bytes, so that
// it steers whole programs that compile (its changes to plain text mostly make ones that
// do not); tests draw them from a seeded generator. The calls assume the scripts "down",
// "twice", "args", "fail", "each" and "run" of ProgramGrammarScripts().
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "code/scripts.h"

namespace hearth {

// The scripts generated programs call.
inline std::vector<std::optional<ScriptSource>> ProgramGrammarScripts() {
  return {ScriptSource{"down", "if (argument0 > 0 && argument0 < 40) return down(argument0 - 1, argument1); x = argument1"},
          ScriptSource{"twice", "return argument0 + argument0"},
          // Arguments by name and by array, changed inside (the caller's come back).
          ScriptSource{"args", "argument0 = 'in'; argument[2] += 1; return string(argument1) + string(argument[2])"},
          // Fails for a real argument, so the error passes through the call.
          ScriptSource{"fail", "a = argument0; b = argument0 + 'x'; return b"},
          // A with over its own argument; exit ends the script with the last value.
          ScriptSource{"each", "with (argument0) { n += 1; if (n > argument1) exit; other.m = n }"},
          ScriptSource{"run", "return execute_string(argument0, argument1)"}};
}

// Choices from bytes; once they run out every choice is the first and the program ends.
class ByteChoices {
 public:
  ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Pick(int n) { return pos_ < size_ ? data_[pos_++] % n : 0; }
  bool More() const { return pos_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Choices from a seeded generator (the same on every machine); programs average four
// statements.
class SeededChoices {
 public:
  explicit SeededChoices(uint32_t seed) : rng_(seed) {}
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool More() { return Pick(4) != 0; }

 private:
  std::mt19937 rng_;
};

template <typename Choices>
class ProgramGrammar {
 public:
  explicit ProgramGrammar(Choices& choices) : choices_(choices) {}

  std::string Program() {
    std::string text = Pick(4) == 0 ? "var l, m; " : "";
    do {
      text += Statement(3) + "\n";
    } while (choices_.More() && text.size() < 4000);
    return text;
  }

 private:
  int Pick(int n) { return choices_.Pick(n); }

  template <size_t N>
  const char* From(const char* const (&list)[N]) {
    return list[Pick(static_cast<int>(N))];
  }

  std::string Variable(int depth) {
    static const char* const plain[] = {"a", "b", "c", "l", "m", "n", "s", "x", "y", "speed", "direction", "id",
                                        "other.a", "other.x", "global.g", "(100003).b", "all.c", "noone.a",
                                        "self.b", "local.l", "argument0", "argument1", "argument[1]", "alarm[1]",
                                        "visible", "depth", "g", "object_index"};
    if (depth <= 0) return From(plain);
    switch (Pick(8)) {
      case 0: return "arr[" + Expression(depth - 1) + "]";
      case 1: return "arr[" + Expression(depth - 1) + ", " + Expression(depth - 1) + "]";
      case 2: return "(" + Expression(depth - 1) + ")." + From({"a", "x", "b"});
      case 3: return std::string(From({"other", "global", "(100002)", "self", "all"})) + ".arr[" +
                     Expression(depth - 1) + "]";
      default: return From(plain);
    }
  }

  std::string Expression(int depth) {
    static const char* const binary[] = {"+", "-", "*", "/", "div", "mod", "&&", "||", "^^", "|", "&", "^", "<<",
                                         ">>", "<", "<=", "==", "!=", ">=", ">", "=", "and", "or", "xor", "<>"};
    static const char* const unary[] = {"!", "-", "~", "+", "not "};
    static const char* const constants[] = {"0", "1", "2", "0.5", "-1", "3", "'s'", "''", "'ab'", "100002", "all",
                                            "noone", "other", "self", "1.5", "7", "100003", "1", "-0.5", "\"q\"",
                                            "32000", "global", "local", "true", "pi", "$10"};
    if (depth <= 0) return Pick(3) == 0 ? Variable(0) : From(constants);
    switch (Pick(9)) {
      case 0:
      case 1: return "(" + Expression(depth - 1) + " " + From(binary) + " " + Expression(depth - 1) + ")";
      case 2: return From(unary) + Expression(depth - 1);
      case 3: return Variable(depth);
      case 4: {
        static const char* const one[] = {"twice(", "string(", "abs(", "real(", "fail(", "string_length(",
                                          "is_real(", "instance_exists(", "instance_number(", "random(", "round(",
                                          "variable_local_get(", "chr(", "sign(", "string_upper(", "floor("};
        return From(one) + Expression(depth - 1) + ")";
      }
      case 5: {
        static const char* const two[] = {"down(", "max(", "each(", "run(", "string_repeat(", "string_char_at(",
                                          "args(", "string_pos(", "min(", "point_distance(0, 0, ",
                                          "variable_local_set(", "instance_create(0, "};
        return From(two) + Expression(depth - 1) + ", " + Expression(depth - 1) + ")";
      }
      case 6: return "args(" + Expression(depth - 1) + ", " + Expression(depth - 1) + ", " + Expression(0) + ")";
      default: return From(constants);
    }
  }

  std::string Statement(int depth) {
    static const char* const assignments[] = {"=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", ":="};
    switch (Pick(depth <= 0 ? 4 : 20)) {
      case 0:
      case 1: return Variable(1) + " " + From(assignments) + " " + Expression(2);
      case 2: {
        static const char* const simple[] = {"break", "continue", "exit", "globalvar g", "twice(1)", "return a",
                                             "instance_destroy()", "show_debug_message(string(a))", "var l",
                                             "return", "randomize()", "a = random(10)"};
        return Pick(3) == 0 ? From(simple) : "a += 1";
      }
      case 3: return Variable(1) + " = " + Expression(2);
      case 4: return "if (" + Expression(2) + ") " + Statement(depth - 1) + " else " + Statement(depth - 1);
      case 5: return "if " + Expression(2) + " then " + Statement(depth - 1);
      case 6: return "while (" + Expression(2) + ") " + Statement(depth - 1);
      case 7: return "do " + Statement(depth - 1) + " until (" + Expression(2) + ")";
      case 8:
        return "for (" + std::string(From({"i", "l", "x", "other.i"})) + " = " + Expression(0) + "; i < " +
               Expression(1) + "; i += 1) " + Statement(depth - 1);
      case 9: return "repeat (" + Expression(1) + ") " + Statement(depth - 1);
      case 10: {
        static const char* const targets[] = {"all", "self", "other", "100002", "0", "1", "noone", "local",
                                              "'x'", "100003", "global", "100009", "-1.4", "(a)"};
        return "with (" + std::string(From(targets)) + ") " + Statement(depth - 1);
      }
      case 11: {
        std::string s = "switch (" + Expression(1) + ") {";
        const int n = 1 + Pick(5);
        for (int i = 0; i < n; ++i) {
          s += Pick(5) == 0 ? " default:" : " case " + Expression(0) + ":";
          s += " " + Statement(depth - 1) + ";";
        }
        return s + " }";
      }
      case 12: {
        std::string s = "{";
        const int n = Pick(4);
        for (int i = 0; i < n; ++i) s += " " + Statement(depth - 1) + ";";
        return s + " }";
      }
      case 13: return "execute_string('" + Simple() + "', " + Expression(1) + ")";
      case 14: return From({"twice(", "fail(", "string(", "show_debug_message("}) + Expression(2) + ")";
      case 15: return "each(" + Expression(1) + ", " + Expression(1) + ")";
      default: return Variable(1) + " " + From(assignments) + " " + Expression(2);
    }
  }

  // A statement for execute_string, with no quotes of its own.
  std::string Simple() {
    static const char* const texts[] = {"a = argument0 + 1", "return argument0", "x += 1; exit; x = 9", "b = 1 / 0",
                                        "with (all) n += 1", "while (1) a += 1", "c = argument1", "{", "z = q"};
    return From(texts);
  }

  Choices& choices_;
};

}  // namespace hearth
