/*
 * Looks programs up by upper-cased name and runs them one after another on the same station: a
 * TransferControl thrown by one program names the next, and a plain return, a ProgramEnd or an
 * unregistered name ends the run.
 */
#include "platform/runtime/host.h"

#include <algorithm>
#include <cctype>

#include "platform/text/text.h"

namespace so::rt {
namespace {
using text::Upper;

}  // namespace

void ProgramRegistry::Add(const std::string& name, ProgramMain main) {
  programs_[Upper(name)] = std::move(main);
}

const ProgramMain* ProgramRegistry::Find(const std::string& name) const {
  auto it = programs_.find(Upper(name));
  return it == programs_.end() ? nullptr : &it->second;
}

RunResult RunPrograms(Station& station, const ProgramRegistry& registry, std::string first) {
  RunResult result;
  std::string next = Upper(std::move(first));
  for (;;) {
    const ProgramMain* main = registry.Find(next);
    // Set before the null check, so a missing program's name appears in both result fields.
    result.lastProgram = next;
    if (main == nullptr) {
      result.missing = next;
      return result;
    }
    try {
      (*main)(station);
      return result;
    } catch (const TransferControl& transfer) {
      next = Upper(transfer.program);
    } catch (const ProgramEnd&) {
      return result;
    }
  }
}

}  // namespace so::rt
