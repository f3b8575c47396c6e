/*
 * Creates the renderer's context through the factory registered in the service callbacks, and
 * exits with an error if there is none.
 */
#include "zuvududezi/renderer_context.h"

#include "platform/error_report.h"

namespace zuvududezi::renderer {

namespace {
}  // namespace

std::unique_ptr<RendererContext> create_render_context(uint8_t* rdram, const WindowHandle& window,
                                                       bool developer_mode) {
  auto* factory = service_callbacks().renderer.create_render_context;
  if (factory == nullptr) {
    platform::report_error_message("[Error] The mandatory render callback `create_render_context` was not registered");
    platform::exit_with_error_location("create_render_context", 1);
  }
  std::unique_ptr<RendererContext> context;
  // The factory gets this local's address, valid only until this function returns.
  const WindowHandle copy = window;
  factory(context, rdram, &copy, developer_mode);
  // Null if the factory left it unset.
  return context;
}

}  // namespace zuvududezi::renderer
