#include "cad/formats/dwg/rs_coder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cad/formats/dwg/dwg_error.h"

namespace quorvi {

void TsgRSCoder::Init(const std::vector<int>& primitive_bits, int t, int m) {
  if (m <= 0 || m >= 31 || (1 << m) - 1 != n_) throw EsgRSCoderError(kDwgRSBlockSizeError);
  if (t > 8) throw EsgRSCoderError("The number of errors cannot be more than 8");
  if (t < 0) t = 0;
  t_ = t;
  int poly = 1 << m;
  for (int i = 0; i < m && i < static_cast<int>(primitive_bits.size()); ++i) {
    if (primitive_bits[static_cast<std::size_t>(i)] != 0) poly |= 1 << i;
  }
  log_.fill(255);
  int x = 1;
  for (int i = 0; i < n_; ++i) {
    power_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
    log_[static_cast<std::size_t>(x)] = i;
    x <<= 1;
    if ((x & (1 << m)) != 0) x ^= poly;
  }
}

std::uint8_t TsgRSCoder::Mul(std::uint8_t a, std::uint8_t b) const {
  if (a == 0 || b == 0) return 0;
  return power_[static_cast<std::size_t>((log_[a] + log_[b]) % n_)];
}

std::uint8_t TsgRSCoder::Div(std::uint8_t a, std::uint8_t b) const {
  if (a == 0 || b == 0) return 0;
  return power_[static_cast<std::size_t>((log_[a] - log_[b] + n_) % n_)];
}

std::uint8_t TsgRSCoder::Pow(int exponent) const {
  int e = exponent % n_;
  if (e < 0) e += n_;
  return power_[static_cast<std::size_t>(e)];
}

int TsgRSCoder::Decode(std::uint8_t* block) const {
  const int two_t = 2 * t_;
  if (two_t == 0) return 0;
  // Syndromes S_1 .. S_2t of r(x) = sum r_j x^j.
  std::uint8_t syndrome[16] = {};
  bool any = false;
  for (int i = 1; i <= two_t; ++i) {
    const std::uint8_t root = Pow(i);
    std::uint8_t s = 0;
    for (int j = n_ - 1; j >= 0; --j) s = static_cast<std::uint8_t>(Mul(s, root) ^ block[j]);
    syndrome[i - 1] = s;
    any = any || s != 0;
  }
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
  std::size_t written = 0;
  std::uint8_t block[255];
  if (blocks == 0 || blocks > input_size) return;
  for (std::size_t j = 0; j < blocks && written < output_size; ++j) {
    if (j + 254 * blocks >= input_size) return;
    for (std::size_t i = 0; i < 255; ++i) block[i] = input[j + i * blocks];
    if (coder.Decode(block) < 0) throw EsgRSCoderError(kDwgRSDecoderError);
    const std::size_t share = std::min(k, output_size - written);
    std::memcpy(output + written, block, share);
    written += share;
  }
}

}  // namespace quorvi
