#pragma once
// CD audio and media commands. This system has no CD drive to drive: the media command
// interface answers every command as a system without a drive does (an empty reply),
// so every query gives its no-disc value and nothing waits or fails.

#include <cstdint>
#include <string>
#include <string_view>

namespace hearth {

// The reply to a media command string; empty when the command fails.
std::string MciCommand(std::string_view command);
// 0 without a decimal digit; otherwise the number the digits form, in order.
int64_t ReplyNumber(std::string_view text);
bool CdPresent();

void RegisterCdFunctions();

}  // namespace hearth
