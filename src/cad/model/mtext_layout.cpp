#include "cad/model/mtext_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvi {
namespace {

constexpr char16_t kNoBreakBlank = u'\u00A0';

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Parses a locale-free decimal number; false when the text is not entirely a finite number.
bool parse_number(std::string_view s, double& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0.0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parse_int(std::string_view s, long long& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = v;
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hexadecimal digits at s[0..3] as a number, or -1.
int hex4(std::string_view s) {
  if (s.size() < 4) return -1;
  int v = 0;
  for (int k = 0; k < 4; ++k) {
    int d = hex_digit(s[static_cast<std::size_t>(k)]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The code page that a "\M+" digit names; the drawing's own page for a digit we do not know.
CodePage code_page_of_digit(char d, CodePage fallback) {
  switch (d) {
    case '1': return CodePage::Cp932;
    case '2': return CodePage::Cp950;
    case '3': return CodePage::Cp949;
    case '5': return CodePage::Cp936;
    default: return fallback;
  }
}

// Heights and width factors of format codes beyond this are damage, not drawing: a text a
// trillion units tall would only push the other lines out of every finite range.
constexpr double kMaxCodeSize = 1e12;

// A height or width factor of a format code: "<v>" absolute, "<v>x" relative to the current one.
bool scaled_value(std::string_view arg, double current, double& out) {
  bool relative = false;
  if (!arg.empty() && (arg.back() == 'x' || arg.back() == 'X')) {
    relative = true;
    arg.remove_suffix(1);
  }
  double v = 0.0;
  if (!parse_number(arg, v)) return false;
  double r = relative ? v * current : v;
  if (!(r > 0.0) || !(r <= kMaxCodeSize)) return false;
  out = r;
  return true;
}

class Parser {
 public:
  Parser(std::string_view value, const MTextRunStyle& base, CodePage cp) : v_(value), cp_(cp) {
    stack_.push_back(base);
  }

  MTextParsed run() {
    std::size_t n = v_.size();
    while (i_ < n) {
      unsigned char b = static_cast<unsigned char>(v_[i_]);
      if (is_lead_byte(b)) {
        pending_.append(v_.substr(i_, std::min<std::size_t>(2, n - i_)));
        i_ += 2;
        continue;
      }
      if (b == '\\') {
        backslash();
      } else if (b == '{') {
        flush();
        stack_.push_back(stack_.back());
        ++i_;
      } else if (b == '}') {
        flush();
        if (stack_.size() > 1) stack_.pop_back();
        ++i_;
      } else if (b == '%' && i_ + 1 < n && v_[i_ + 1] == '%') {
        percent();
      } else if (b == '^' && i_ + 1 < n) {
        caret();
      } else if (b == '\n') {
        line_break();
        ++i_;
      } else if (b == '\r') {
        ++i_;
      } else if (b == '\t') {
        flush();
        emit(u'\t');
        ++i_;
      } else {
        pending_.push_back(static_cast<char>(b));
        ++i_;
      }
    }
    flush();
    return std::move(out_);
  }

 private:
  MTextRunStyle& cur() { return stack_.back(); }

  int style_index() {
    const MTextRunStyle& s = stack_.back();
    if (last_style_ >= 0 && out_.styles[static_cast<std::size_t>(last_style_)] == s) return last_style_;
    for (std::size_t k = 0; k < out_.styles.size(); ++k) {
      if (out_.styles[k] == s) return last_style_ = static_cast<int>(k);
    }
    out_.styles.push_back(s);
    return last_style_ = static_cast<int>(out_.styles.size() - 1);
  }

  void emit(char16_t c, bool no_break = false) {
    MTextAtom a;
    a.ch = c;
    a.style = style_index();
    a.no_break = no_break;
    out_.atoms.push_back(a);
  }

  void emit_text(std::u16string_view t) {
    for (char16_t c : t) emit(c);
  }

  // Characters collected so far are converted together, in the look they were typed in.
  void flush() {
    if (pending_.empty()) return;
    std::u16string w = to_utf16(pending_, cp_);
    pending_.clear();
    for (char16_t c : w) {
      if (c == u'\n') {
        line_break();
      } else if (c != u'\r') {
        emit(c);
      }
    }
  }

  void line_break() {
    flush();
    MTextAtom a;
    a.is_break = true;
    a.style = style_index();
    out_.atoms.push_back(a);
  }

  // The argument of a code: from here to the next ';' (or the end); the cursor moves past it.
  std::string_view argument() {
    std::size_t start = i_;
    std::size_t n = v_.size();
    std::size_t k = start;
    while (k < n && v_[k] != ';') {
      k += is_lead_byte(static_cast<unsigned char>(v_[k])) ? 2 : 1;
    }
    k = std::min(k, n);
    i_ = k < n ? k + 1 : n;
    return v_.substr(start, k - start);
  }

  void backslash() {
    std::size_t n = v_.size();
    if (i_ + 1 >= n) {  // a lone backslash at the end is shown
      pending_.push_back('\\');
      ++i_;
      return;
    }
    char c = v_[i_ + 1];
    switch (c) {
      case 'P': case 'X': case 'N':
        line_break();
        i_ += 2;
        return;
      case '~':
        flush();
        emit(kNoBreakBlank, true);
        i_ += 2;
        return;
      case '\\': case '{': case '}':
        pending_.push_back(c);
        i_ += 2;
        return;
      case 'L': case 'l':
        flush();
        cur().underline = c == 'L';
        i_ += 2;
        return;
      case 'O': case 'o':
        flush();
        cur().overline = c == 'O';
        i_ += 2;
        return;
      case 'K': case 'k':
        flush();
        cur().strike = c == 'K';
        i_ += 2;
        return;
      case 'f': case 'F': {
        flush();
        i_ += 2;
        font(argument(), c == 'f');
        return;
      }
      case 'H': {
        flush();
        i_ += 2;
        double h = 0.0;
        if (scaled_value(argument(), cur().height, h)) cur().height = h;
        return;
      }
      case 'W': {
        flush();
        i_ += 2;
        double w = 0.0;
        if (scaled_value(argument(), cur().width_factor, w)) cur().width_factor = w;
        return;
      }
      case 'Q': {
        flush();
        i_ += 2;
        double a = 0.0;
        if (parse_number(argument(), a)) cur().oblique = a;
        return;
      }
      case 'C': {
        flush();
        i_ += 2;
        long long idx = 0;
        if (parse_int(argument(), idx) && idx >= 0 && idx <= 256) {
          cur().color_index = static_cast<int>(idx);
          cur().true_color = false;
        }
        return;
      }
      case 'c': {
        flush();
        i_ += 2;
        long long rgb = 0;
        if (parse_int(argument(), rgb) && rgb >= 0) {
          cur().true_color = true;
          cur().rgb = static_cast<std::uint32_t>(rgb & 0xFFFFFF);
        }
        return;
      }
      case 'T': case 'A': case 'p':
        i_ += 2;
        (void)argument();
        return;
      case 'S':
        flush();
        i_ += 2;
        stack(argument());
        return;
      case 'U': case 'u':
        if (i_ + 2 < n && v_[i_ + 2] == '+') {
          int code = hex4(v_.substr(i_ + 3));
          if (code >= 0) {
            flush();
            emit(static_cast<char16_t>(code));
            i_ += 7;
            return;
          }
        }
        break;
      case 'M': case 'm':
        if (i_ + 3 < n && v_[i_ + 2] == '+') {
          int code = hex4(v_.substr(i_ + 4));
          if (code >= 0) {
            flush();
            char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            std::string_view mb = (code >> 8) != 0 ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
            emit_text(to_utf16(mb, code_page_of_digit(v_[i_ + 3], cp_)));
            i_ += 8;
            return;
          }
        }
        break;
      default:
        break;
    }
    // An unknown code is shown as typed: the backslash now, the next character by the loop.
    pending_.push_back('\\');
    ++i_;
  }

  void font(std::string_view arg, bool face) {
    std::size_t bar = arg.find('|');
    std::string_view name = arg.substr(0, bar);
    if (!name.empty()) cur().font = std::string(name);
    if (!face) return;
    while (bar != std::string_view::npos) {
      std::size_t next = arg.find('|', bar + 1);
      std::string_view opt = arg.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
      if (opt.size() >= 2) {
        bool on = opt[1] != '0';
        if (opt[0] == 'b') cur().bold = on;
        if (opt[0] == 'i') cur().italic = on;
      }
      bar = next;
    }
  }

  // Stacked text is shown inline as "upper/lower"; escaped separators stay characters.
  void stack(std::string_view arg) {
    std::string text;
    for (std::size_t k = 0; k < arg.size(); ++k) {
      char c = arg[k];
      if (is_lead_byte(static_cast<unsigned char>(c)) && k + 1 < arg.size()) {
        text.push_back(c);
        text.push_back(arg[++k]);
      } else if (c == '\\' && k + 1 < arg.size()) {
        text.push_back(arg[++k]);
      } else if (c == '^' || c == '#') {
        text.push_back('/');
      } else {
        text.push_back(c);
      }
    }
    pending_ += text;
    flush();
  }

  void percent() {
    std::size_t n = v_.size();
    if (i_ + 2 >= n) {  // "%%" at the end is shown as typed
      pending_ += "%%";
      i_ = n;
      return;
    }
    char c = v_[i_ + 2];
    switch (c) {
      case 'd': case 'D': flush(); emit(u'\u00B0'); i_ += 3; return;
      case 'p': case 'P': flush(); emit(u'\u00B1'); i_ += 3; return;
      case 'c': case 'C': flush(); emit(u'\u2205'); i_ += 3; return;
      case '%': pending_.push_back('%'); i_ += 3; return;
      case 'u': case 'U': flush(); cur().underline = !cur().underline; i_ += 3; return;
      case 'o': case 'O': flush(); cur().overline = !cur().overline; i_ += 3; return;
      default: break;
    }
    if (c >= '0' && c <= '9') {
      int code = 0;
      std::size_t k = i_ + 2;
      while (k < n && k < i_ + 5 && v_[k] >= '0' && v_[k] <= '9') code = code * 10 + (v_[k++] - '0');
      flush();
      if (code != 0) emit(static_cast<char16_t>(code));
      i_ = k;
      return;
    }
    i_ += 2;  // an unknown "%%" code loses only its two percent signs
  }

  void caret() {
    char c = v_[i_ + 1];
    if (c == 'I') {
      flush();
      emit(u'\t');
      i_ += 2;
    } else if (c == 'J') {
      line_break();
      i_ += 2;
    } else if (c == 'M') {
      i_ += 2;
    } else if (c == ' ') {
      pending_.push_back('^');
      i_ += 2;
    } else {
      pending_.push_back('^');
      ++i_;
    }
  }

  std::string_view v_;
  CodePage cp_;
  std::size_t i_ = 0;
  std::string pending_;
  std::vector<MTextRunStyle> stack_;
  MTextParsed out_;
  int last_style_ = -1;
};

// Lays out one piece of a line: atoms [b, e) of one paragraph.
struct Segment {
  std::size_t b = 0, e = 0;
};

class Layouter {
 public:
  Layouter(const MTextParsed& p, const MTextLayoutParams& params, const MTextMeasure& measure)
      : p_(p), params_(params), measure_(measure) {}

  MTextLayout run() {
    MTextLayout out;
    if (!has_visible()) return out;
    std::vector<Segment> lines;
    std::size_t start = 0;
    const auto& atoms = p_.atoms;
    for (std::size_t k = 0; k <= atoms.size(); ++k) {
      if (k == atoms.size() || atoms[k].is_break) {
        wrap(start, k, lines);
        start = k + 1;
      }
    }
    place(lines, out);
    return out;
  }

 private:
  bool has_visible() const {
    for (const auto& a : p_.atoms) {
      if (!a.is_break && !is_blank(a.ch) && a.ch != kNoBreakBlank) return true;
    }
    return false;
  }

  bool breakable_blank(std::size_t k) const {
    const MTextAtom& a = p_.atoms[k];
    return !a.no_break && is_blank(a.ch);
  }

  // Measured width of atoms [b, e), run by run of equal look.
  double width(std::size_t b, std::size_t e) const {
    double w = 0.0;
    std::size_t k = b;
    while (k < e) {
      if (p_.atoms[k].ch == u'\t') {  // where a tab ends depends on the line: count a full stop
        w = finite_or(w + tab_width(), w);
        ++k;
        continue;
      }
      std::size_t j = k;
      MTextRun r;
      r.style = p_.styles[static_cast<std::size_t>(p_.atoms[k].style)];
      while (j < e && p_.atoms[j].style == p_.atoms[k].style && p_.atoms[j].ch != u'\t') {
        r.text.push_back(display(p_.atoms[j++].ch));
      }
      w = finite_or(w + measure(r), w);
      k = j;
    }
    return w;
  }

  // Tab stops stand every four text heights.
  double tab_width() const {
    double h = params_.base.height > 0.0 && std::isfinite(params_.base.height) ? params_.base.height : 1.0;
    return 4.0 * h;
  }

  // The width of [b, e) when it is at most `budget`, else some width above the budget: a long
  // word is measured character by character only as far as one line takes.
  double width_within(std::size_t b, std::size_t e, double budget) const {
    if (e - b <= 64) return width(b, e);
    double w = 0.0;
    for (std::size_t k = b; k < e; ++k) {
      w = finite_or(w + width(k, k + 1), w);
      if (w > budget) break;
    }
    return w;
  }

  static char16_t display(char16_t c) { return c == kNoBreakBlank ? u' ' : c; }

  // A measured advance; one that is negative or not finite (a huge size from a damaged value)
  // takes no room, so that positions stay finite.
  double measure(const MTextRun& r) const {
    const double w = measure_(r);
    return w >= 0.0 && std::isfinite(w) ? w : 0.0;
  }

  // v when it is finite, else the fallback: sums of huge but finite sizes keep the last position.
  static double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

  void wrap(std::size_t b, std::size_t e, std::vector<Segment>& lines) const {
    double limit = params_.rect_width;
    if (!(limit > 0.0) || b == e) {
      lines.push_back({b, e});
      return;
    }
    // Widths are added up piece by piece, so a long value costs time in proportion to its length.
    std::size_t first = lines.size();
    std::size_t line_b = b;  // start of the current line
    std::size_t k = b;       // end of what the current line has taken
    double line_w = 0.0;     // width of [line_b, k)
    for (;;) {
      // The next word: blanks, then characters up to the next breakable blank.
      std::size_t word_b = k;
      while (word_b < e && breakable_blank(word_b)) ++word_b;
      if (word_b == e) break;  // blanks at the end of a paragraph stay on its last line
      std::size_t word_e = word_b;
      while (word_e < e && !breakable_blank(word_e)) ++word_e;
      double add = width_within(k, word_e, limit - line_w);
      if (line_w + add <= limit) {
        line_w += add;
        k = word_e;
        continue;
      }
      if (k > line_b) {  // the word starts a new line; the blanks before it are dropped
        lines.push_back({line_b, k});
        line_b = word_b;
        k = word_b;
        line_w = 0.0;
        double word_w = width_within(word_b, word_e, limit);
        if (word_w <= limit) {
          line_w = word_w;
          k = word_e;
          continue;
        }
      }
      // A word wider than the box is cut between characters, at least one per line.
      double cut_w = width(line_b, word_b + 1);
      std::size_t cut = word_b + 1;
      while (cut < word_e) {
        double next = width(cut, cut + 1);
        if (cut_w + next > limit) break;
        cut_w += next;
        ++cut;
      }
      lines.push_back({line_b, cut});
      line_b = cut;
      k = cut;
      line_w = 0.0;
    }
    if (line_b < e || lines.size() == first) lines.push_back({line_b, e});
  }

  void place(const std::vector<Segment>& lines, MTextLayout& out) const {
    double base_h = params_.base.height > 0.0 && std::isfinite(params_.base.height) ? params_.base.height : 1.0;
    double factor = params_.line_spacing_factor;
    if (!(factor > 0.25 && factor <= 4.0)) factor = 1.0;
    struct Placed {
      std::vector<MTextRun> runs;
      double width = 0.0;
      double tallest = 0.0;
    };
    std::vector<Placed> placed;
    placed.reserve(lines.size());
    for (const Segment& s : lines) {
      Placed pl;
      std::size_t e = s.e;
      double x = 0.0;
      std::size_t k = s.b;
      while (k < e) {
        if (p_.atoms[k].ch == u'\t') {  // on to the next tab stop
          const double tab = tab_width();
          x = finite_or((std::floor(x / tab + 1e-9) + 1.0) * tab, x);
          ++k;
          continue;
        }
        std::size_t j = k;
        MTextRun r;
        r.style = p_.styles[static_cast<std::size_t>(p_.atoms[k].style)];
        while (j < e && p_.atoms[j].style == p_.atoms[k].style && p_.atoms[j].ch != u'\t') {
          r.text.push_back(display(p_.atoms[j++].ch));
        }
        r.x = x;
        r.width = measure(r);
        x = finite_or(x + r.width, x);
        pl.tallest = std::max(pl.tallest, r.style.height);
        pl.runs.push_back(std::move(r));
        k = j;
      }
      // Blanks at the end of a line take no room when the line is aligned.
      double trailing = 0.0;
      for (auto it = pl.runs.rbegin(); it != pl.runs.rend(); ++it) {
        std::size_t keep = it->text.find_last_not_of(u' ');
        if (keep == std::u16string::npos) {
          trailing += it->width;
          continue;
        }
        if (keep + 1 < it->text.size()) {
          MTextRun tail = *it;
          tail.text = it->text.substr(keep + 1);
          trailing += measure(tail);
        }
        break;
      }
      pl.width = std::max(0.0, x - trailing);
      if (pl.tallest <= 0.0) pl.tallest = base_h;
      placed.push_back(std::move(pl));
    }

    double widest = 0.0;
    for (const auto& pl : placed) widest = std::max(widest, pl.width);
    double box_w = std::max(widest, params_.rect_width > 0.0 ? params_.rect_width : 0.0);
    int column = params_.attachment >= 1 && params_.attachment <= 9 ? (params_.attachment - 1) % 3 : 0;

    double y = 0.0;
    for (std::size_t li = 0; li < placed.size(); ++li) {
      Placed& pl = placed[li];
      if (li == 0) {
        y = finite_or(-pl.tallest, 0.0);
      } else {
        double h = params_.line_spacing_style == 2 ? base_h : std::max(base_h, pl.tallest);
        y = finite_or(y - 5.0 / 3.0 * h * factor, y);
      }
      double shift = column == 1 ? (box_w - pl.width) / 2.0 : column == 2 ? box_w - pl.width : 0.0;
      if (!std::isfinite(shift)) shift = 0.0;
      for (MTextRun& r : pl.runs) {
        r.x = finite_or(r.x + shift, r.x);
        r.y = y;
        r.line = static_cast<int>(li);
        bool visible = r.text.find_first_not_of(u' ') != std::u16string::npos;
        double h = r.style.height;
        if (r.style.underline) out.strokes.push_back({r.x, y - 0.2 * h, r.x + r.width, y - 0.2 * h, r.style});
        if (r.style.overline) out.strokes.push_back({r.x, y + 1.2 * h, r.x + r.width, y + 1.2 * h, r.style});
        if (r.style.strike) out.strokes.push_back({r.x, y + 0.5 * h, r.x + r.width, y + 0.5 * h, r.style});
        if (visible) out.runs.push_back(std::move(r));
      }
    }
    out.line_count = static_cast<int>(placed.size());
    out.width = widest;
    out.height = -y;
  }

  const MTextParsed& p_;
  const MTextLayoutParams& params_;
  const MTextMeasure& measure_;
};

}  // namespace

MTextParsed ParseMTextValue(std::string_view value, const MTextRunStyle& base, CodePage cp) {
  return Parser(value, base, cp).run();
}

MTextLayout LayoutMText(std::string_view value, const MTextLayoutParams& params, const MTextMeasure& measure) {
  MTextParsed parsed = ParseMTextValue(value, params.base, params.code_page);
  MTextMeasure m = measure ? measure : MTextMeasure(EstimateMTextWidth);
  return Layouter(parsed, params, m).run();
}

double EstimateMTextWidth(const MTextRun& run) {
  double w = 0.0;
  for (char16_t c : run.text) {
    bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
    w += wide ? 1.0 : 0.6;
  }
  return w * run.style.height * run.style.width_factor;
}

}  // namespace quorvi
