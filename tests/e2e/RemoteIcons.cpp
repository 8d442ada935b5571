#include "RemoteIcons.h"

#include <gtest/gtest.h>

#include "Paths.h"
#include "ThreadProbe.h"
#include "helpers/IconQuery.h"

namespace e2e {

namespace {

// The probe's answer for window, or nothing answered (with a test failure).
IconQuery AskIconProbe(HANDLE process, HWND window) {
  const ThreadProbe probe{.path = IconProbePath(),
                          .hook = ICON_PROBE_HOOK,
                          .message = ICON_PROBE_MESSAGE,
                          .description = "the icon probe",
                          .step = "asking the icon probe in the program"};
  IconQuery query{};
  query.window = window;
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.answered) ADD_FAILURE() << "the icon probe did not answer in the program";
  return query;
}

WindowIcon IconOf(const IconQueryIcon& answer) {
  return {answer.read != FALSE, {answer.width, answer.height}, answer.systemDefault != FALSE};
}

}  // namespace

WindowIcons ReadWindowIcons(HANDLE process, HWND window) {
  const IconQuery query = AskIconProbe(process, window);
  return {IconOf(query.big), IconOf(query.small)};
}

std::string Describe(const WindowIcon& icon) {
  if (!icon.read) return "none";
  std::string text = std::to_string(icon.size.cx);
  text += "x";
  text += std::to_string(icon.size.cy);
  if (icon.systemDefault) text += ", the system's default";
  return text;
}

std::string BoxIconName(HANDLE process, HWND box) {
  const IconQuery query = AskIconProbe(process, box);
  if (!query.answered) return "unreadable";
  switch (query.boxIcon) {
    case 0:
      return "none";
    case 32512:
      return "application";
    case 32513:
      return "error";
    case 32514:
      return "question";
    case 32515:
      return "warning";
    case 32516:
      return "information";
    default:
      return "another icon";
  }
}

}  // namespace e2e
