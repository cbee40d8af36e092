/*
 * Implements the category choices of preview candidates through the candidate's action, refusing a
 * copy direction whose giving file does not exist.
 */
#include "engine/preview/categories.h"

namespace pelmar {

bool SetCategory(cCandidate &c, std::uint16_t category) {
  if (category == kForward && !c.SrcInfo.exists()) return false;
  if (category == kBackward && !c.DestInfo.exists()) return false;
  // An unchanged category returns false, so callers count only real changes.
  if (c.action() == category) return false;
  c.setAction(category);
  return true;
}

std::uint16_t NextCategory(const cCandidate &c) {
  std::uint16_t next = kForward;
  switch (c.action()) {
    case kForward: next = kSkip; break;
    case kSkip: next = kDelete; break;
    case kDelete: next = kBackward; break;
    // Backward, and any other action, start over at Forward.
    default: next = kForward; break;
  }
  if (next == kForward && !c.SrcInfo.exists()) next = kSkip;
  if (next == kBackward && !c.DestInfo.exists()) next = kForward;
  return next;
}

std::uint16_t ForwardOrBackward(const cCandidate &c) {
  // Equal write times give Forward.
  return c.SrcInfo.WriteTime < c.DestInfo.WriteTime ? kBackward : kForward;
}

const char *CategoryName(std::uint16_t category) {
  switch (category) {
    case kForward: return "Forward";
    case kSkip: return "Skip";
    case kDelete: return "Delete";
    case kBackward: return "Backward";
    default: return "";
  }
}

}  // namespace pelmar
