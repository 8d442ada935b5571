#include "FormHost.h"

namespace vcl {

namespace {
TFormHost* installedHost = nullptr;
}  // namespace

TFormHost* FormHost() {
  return installedHost;
}

void SetFormHost(TFormHost* host) {
  installedHost = host;
}

}  // namespace vcl
