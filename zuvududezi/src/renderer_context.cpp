#include "zuvududezi/renderer_context.h"

#include "zuvududezi/error_report.h"

namespace zuvududezi::renderer {

std::unique_ptr<RendererContext> create_render_context(uint8_t* rdram, const WindowHandle& window,
                                                       bool developer_mode) {
  auto* factory = service_callbacks().renderer.create_render_context;
  if (factory == nullptr) {
    report_error_message("[Error] The mandatory render callback `create_render_context` was not registered");
    exit_with_error_location("zuvududezi/src/renderer_context.cpp", 17, "create_render_context", 1);
  }
  std::unique_ptr<RendererContext> context;
  const WindowHandle copy = window;
  factory(context, rdram, &copy, developer_mode);
  return context;
}

}  // namespace zuvududezi::renderer
