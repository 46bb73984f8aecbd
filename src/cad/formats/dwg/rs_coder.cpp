#include "cad/formats/dwg/rs_coder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cad/formats/dwg/dwg_error.h"

namespace quorvi {

namespace {

// Sixteen bytes side by side, one of each of sixteen blocks; the compiler keeps them in one vector
// register where the machine has them.
typedef std::uint8_t Lanes __attribute__((vector_size(16)));
typedef std::int8_t SignedLanes __attribute__((vector_size(16)));

Lanes LoadLanes(const std::uint8_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Each lane times alpha: shifted up, and reduced by the field's polynomial where the top bit fell out.
Lanes TimesAlpha(Lanes x, Lanes poly) {
  const Lanes carry = (Lanes)((SignedLanes)x < 0);
  return (Lanes)(x + x) ^ (carry & poly);
}

}  // namespace

void TsgRSCoder::Init(const std::vector<int>& primitive_bits, int t, int m) {
  if (m <= 0 || m >= 31 || (1 << m) - 1 != n_) throw EsgRSCoderError(kDwgRSBlockSizeError);
  if (t > 8) throw EsgRSCoderError("The number of errors cannot be more than 8");
  if (t < 0) t = 0;
  t_ = t;
  int poly = 1 << m;
  for (int i = 0; i < m && i < static_cast<int>(primitive_bits.size()); ++i) {
    if (primitive_bits[static_cast<std::size_t>(i)] != 0) poly |= 1 << i;
  }
  poly_ = static_cast<std::uint8_t>(poly & 0xFF);
  log_.fill(255);
  int x = 1;
  for (int i = 0; i < n_; ++i) {
    power_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
    power_[static_cast<std::size_t>(i + n_)] = static_cast<std::uint8_t>(x);
    log_[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(i);
    x <<= 1;
    if ((x & (1 << m)) != 0) x ^= poly;
  }
  for (int i = 1; i <= 2 * t_; ++i) {
    std::array<std::uint8_t, 256>& row = byRoot_[static_cast<std::size_t>(i - 1)];
    row[0] = 0;
    for (std::size_t v = 1; v < 256; ++v) row[v] = power_[log_[v] + static_cast<std::size_t>(i)];
  }
}

std::uint8_t TsgRSCoder::Mul(std::uint8_t a, std::uint8_t b) const {
  if (a == 0 || b == 0) return 0;
  return power_[static_cast<std::size_t>(log_[a]) + log_[b]];
}

std::uint8_t TsgRSCoder::Div(std::uint8_t a, std::uint8_t b) const {
  if (a == 0 || b == 0) return 0;
  return power_[static_cast<std::size_t>(log_[a]) + n_ - log_[b]];
}

std::uint8_t TsgRSCoder::Pow(int exponent) const {
  // Only where a block has errors to correct.
  int e = exponent % n_;
  if (e < 0) e += n_;
  return power_[static_cast<std::size_t>(e)];
}

int TsgRSCoder::Decode(std::uint8_t* block) const {
  const int two_t = 2 * t_;
  if (two_t == 0) return 0;
  // Syndromes S_1 .. S_2t of r(x) = sum r_j x^j, by Horner's rule, all in one pass over the block.
  std::uint8_t syndrome[16] = {};
  for (int j = n_ - 1; j >= 0; --j) {
    const std::uint8_t r = block[j];
    for (int i = 0; i < two_t; ++i)
      syndrome[i] = static_cast<std::uint8_t>(byRoot_[static_cast<std::size_t>(i)][syndrome[i]] ^ r);
  }
  bool any = false;
  for (int i = 0; i < two_t; ++i) any = any || syndrome[i] != 0;
  if (!any) return 0;

  // Error locator by the Berlekamp-Massey iteration.
  std::uint8_t lambda[17] = {1};
  std::uint8_t prev[17] = {1};
  int length = 0;
  int shift = 1;
  std::uint8_t prev_discrepancy = 1;
  for (int k = 0; k < two_t; ++k) {
    std::uint8_t d = syndrome[k];
    for (int i = 1; i <= length; ++i) d ^= Mul(lambda[i], syndrome[k - i]);
    if (d == 0) {
      ++shift;
      continue;
    }
    std::uint8_t saved[17];
    std::memcpy(saved, lambda, sizeof saved);
    const std::uint8_t factor = Div(d, prev_discrepancy);
    for (int i = 0; i + shift <= two_t; ++i) lambda[i + shift] ^= Mul(factor, prev[i]);
    if (2 * length <= k) {
      length = k + 1 - length;
      std::memcpy(prev, saved, sizeof prev);
      prev_discrepancy = d;
      shift = 1;
    } else {
      ++shift;
    }
  }
  int degree = 0;
  for (int i = two_t; i > 0; --i) {
    if (lambda[i] != 0) {
      degree = i;
      break;
    }
  }
  // More errors than the code corrects: the block cannot be trusted.
  if (degree > t_ || degree == 0) return -1;

  // Roots by trying every position: an error at position j is a root at alpha^-j.
  int positions[8];
  int found = 0;
  for (int j = 0; j < n_; ++j) {
    const std::uint8_t x = Pow(-j);
    std::uint8_t value = 0;
    for (int i = degree; i >= 0; --i) value = static_cast<std::uint8_t>(Mul(value, x) ^ lambda[i]);
    if (value == 0) {
      if (found == degree) return -1;
      positions[found++] = j;
    }
  }
  if (found != degree) return -1;

  // Error values from the evaluator Omega = S * Lambda mod x^2t (first root alpha^1).
  std::uint8_t omega[16] = {};
  for (int i = 0; i < two_t; ++i) {
    std::uint8_t v = 0;
    for (int j = 0; j <= i && j <= degree; ++j) v ^= Mul(lambda[j], syndrome[i - j]);
    omega[i] = v;
  }
  for (int e = 0; e < found; ++e) {
    const std::uint8_t x_inv = Pow(-positions[e]);
    std::uint8_t num = 0;
    for (int i = two_t - 1; i >= 0; --i) num = static_cast<std::uint8_t>(Mul(num, x_inv) ^ omega[i]);
    // Formal derivative: only the odd terms remain in characteristic 2.
    std::uint8_t den = 0;
    for (int i = 1; i <= degree; i += 2) den ^= Mul(lambda[i], Pow(-positions[e] * (i - 1)));
    if (den == 0) return -1;
    block[positions[e]] ^= Div(num, den);
  }
  return found;
}

bool TsgRSCoder::DecodeBlocks(std::uint8_t (*blocks)[255], std::size_t count) const {
  const int two_t = 2 * t_;
  if (two_t == 0) return true;
  constexpr std::size_t kWidth = 8;
  for (std::size_t b = 0; b < count; b += kWidth) {
    const std::size_t n = std::min(kWidth, count - b);
    // The syndromes of up to eight blocks, each block's chains of lookups beside the others'.
    std::uint8_t s[kWidth][16] = {};
    for (int j = n_ - 1; j >= 0; --j) {
      for (std::size_t q = 0; q < n; ++q) {
        const std::uint8_t r = blocks[b + q][j];
        for (int i = 0; i < two_t; ++i)
          s[q][i] = static_cast<std::uint8_t>(byRoot_[static_cast<std::size_t>(i)][s[q][i]] ^ r);
      }
    }
    // A block with errors is decoded on its own.
    for (std::size_t q = 0; q < n; ++q) {
      std::uint8_t any = 0;
      for (int i = 0; i < two_t; ++i) any |= s[q][i];
      if (any != 0 && Decode(blocks[b + q]) < 0) return false;
    }
  }
  return true;
}

std::uint32_t TsgRSCoder::Faulty16(const std::uint8_t* rows, std::size_t stride) const {
  // Horner's rule for the roots alpha^1 .. alpha^4: multiplying by alpha^i is i steps of times
  // alpha, which take a few vector instructions and no lookups.
  Lanes poly;
  for (auto i = 0; i < 16; ++i) poly[i] = poly_;
  Lanes s1 = {}, s2 = {}, s3 = {}, s4 = {};
  for (int j = n_ - 1; j >= 0; --j) {
    const Lanes r = LoadLanes(rows + static_cast<std::size_t>(j) * stride);
    s1 = TimesAlpha(s1, poly) ^ r;
    s2 = TimesAlpha(TimesAlpha(s2, poly), poly) ^ r;
    s3 = TimesAlpha(TimesAlpha(TimesAlpha(s3, poly), poly), poly) ^ r;
    s4 = TimesAlpha(TimesAlpha(TimesAlpha(TimesAlpha(s4, poly), poly), poly), poly) ^ r;
  }
  const Lanes any = s1 | s2 | s3 | s4;
  std::uint32_t faulty = 0;
  for (int q = 0; q < 16; ++q)
    if (any[q] != 0) faulty |= 1u << q;
  return faulty;
}

const TsgRSCoder& TsgRSCoder::SystemCoder() {
  static const TsgRSCoder coder = [] {
    TsgRSCoder c;
    c.Init({1, 0, 0, 1, 0, 1, 1, 0}, 8, 8);
    return c;
  }();
  return coder;
}

const TsgRSCoder& TsgRSCoder::DataCoder() {
  static const TsgRSCoder coder = [] {
    TsgRSCoder c;
    c.Init({1, 0, 1, 1, 1, 0, 0, 0}, 2, 8);
    return c;
  }();
  return coder;
}

void DeinterleaveRSBlocks(std::uint8_t* output, const std::uint8_t* input, std::size_t output_size,
                          const TsgRSCoder& coder, std::size_t blocks, std::size_t input_size) {
  const std::size_t k = static_cast<std::size_t>(coder.DataSize());
  if (blocks == 0 || blocks > input_size || k == 0) return;
  // The blocks read: those that lie whole in the input, and no more than the output takes. Byte i
  // of block j is input[j + i * blocks].
  std::size_t count = input_size > 254 * blocks ? std::min(blocks, input_size - 254 * blocks) : 0;
  count = std::min(count, (output_size + k - 1) / k);
  std::size_t written = 0;
  std::size_t j = 0;
  // The data pages' code: sixteen blocks at a time are checked where they lie (a last group of
  // fewer is first gathered beside blocks of zeros, which are code words), and only a block with
  // errors is gathered and corrected; the others are copied out as they are.
  if (coder.Errors() == 2) {
    std::uint8_t tile[255][16];
    std::uint8_t block[255];
    for (; j < count; j += 16) {
      const std::size_t n = std::min<std::size_t>(16, count - j);
      const std::uint8_t* rows = input + j;
      std::size_t stride = blocks;
      if (n < 16) {
        for (std::size_t i = 0; i < 255; ++i) {
          std::memcpy(tile[i], input + j + i * blocks, n);
          std::memset(tile[i] + n, 0, 16 - n);
        }
        rows = &tile[0][0];
        stride = 16;
      }
      const std::uint32_t faulty = coder.Faulty16(rows, stride);
      if (n == 16 && written + 16 * k <= output_size) {
        for (std::size_t i = 0; i < k; ++i) {
          const std::uint8_t* row = rows + i * stride;
          std::uint8_t* out = output + written + i;
          for (std::size_t q = 0; q < 16; ++q) out[q * k] = row[q];
        }
      } else {
        for (std::size_t q = 0; q < n && written + q * k < output_size; ++q) {
          const std::size_t share = std::min(k, output_size - written - q * k);
          for (std::size_t i = 0; i < share; ++i) output[written + q * k + i] = rows[q + i * stride];
        }
      }
      for (std::size_t q = 0; faulty != 0 && q < n; ++q) {
        if ((faulty & (1u << q)) == 0) continue;
        for (std::size_t i = 0; i < 255; ++i) block[i] = rows[q + i * stride];
        if (coder.Decode(block) < 0) throw EsgRSCoderError(kDwgRSDecoderError);
        if (written + q * k < output_size)
          std::memcpy(output + written + q * k, block, std::min(k, output_size - written - q * k));
      }
      written = std::min(output_size, written + n * k);
    }
  }
  // Other codes eight blocks at a time, gathered row by row.
  constexpr std::size_t kGroup = 8;
  std::uint8_t group[kGroup][255];
  for (; j < count; j += kGroup) {
    const std::size_t n = std::min(kGroup, count - j);
    for (std::size_t i = 0; i < 255; ++i) {
      const std::uint8_t* row = input + j + i * blocks;
      for (std::size_t q = 0; q < n; ++q) group[q][i] = row[q];
    }
    if (!coder.DecodeBlocks(group, n)) throw EsgRSCoderError(kDwgRSDecoderError);
    for (std::size_t q = 0; q < n; ++q) {
      const std::size_t share = std::min(k, output_size - written);
      std::memcpy(output + written, group[q], share);
      written += share;
    }
  }
}

}  // namespace quorvi
