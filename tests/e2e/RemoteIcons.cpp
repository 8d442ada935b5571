#include "RemoteIcons.h"

#include <gtest/gtest.h>

#include "Paths.h"
#include "ThreadProbe.h"
#include "helpers/IconQuery.h"

namespace e2e {

namespace {

// The probe's answer for window, or nothing answered (with a test failure).
IconQuery AskIconProbe(HANDLE process, HWND window) {
  const ThreadProbe probe{.Path = IconProbePath(),
                          .Hook = ICON_PROBE_HOOK,
                          .Message = ICON_PROBE_MESSAGE,
                          .Description = "the icon probe",
                          .Step = "asking the icon probe in the program"};
  IconQuery query{};
  query.Window = window;
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.Answered) ADD_FAILURE() << "the icon probe did not answer in the program";
  return query;
}

WindowIcon IconOf(const IconQueryIcon& answer) {
  return {answer.Read != FALSE, {answer.Width, answer.Height}, answer.SystemDefault != FALSE};
}

}  // namespace

WindowIcons ReadWindowIcons(HANDLE process, HWND window) {
  const IconQuery query = AskIconProbe(process, window);
  return {IconOf(query.Big), IconOf(query.Small)};
}

std::string Describe(const WindowIcon& icon) {
  if (!icon.Read) return "none";
  std::string text = std::to_string(icon.Size.cx);
  text += "x";
  text += std::to_string(icon.Size.cy);
  if (icon.SystemDefault) text += ", the system's default";
  return text;
}

std::string BoxIconName(HANDLE process, HWND box) {
  const IconQuery query = AskIconProbe(process, box);
  if (!query.Answered) return "unreadable";
  switch (query.BoxIcon) {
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
