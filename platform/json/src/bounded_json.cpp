/*
 * Sends the library's parse events to a tree builder that counts open arrays and objects and stops
 * the parse by returning false. Two entry points go through parse_into, which reports failure as
 * false; read_first_bounded drives the builder itself, so syntax errors reach its caller as
 * exceptions. The depth count belongs to one parse, so each call makes a new builder.
 */
#include "platform/bounded_json.h"

#include <exception>

namespace platform::json {

namespace {

using nlohmann::json;

// The library's own tree builder, refusing (and so ending the parse at) the first
// array or object that would open past the bound.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  BoundedBuilder(json& root, size_t max_depth, bool throw_errors = false)
      : json_sax_dom_parser(root, throw_errors), max_depth_(max_depth) {}

  bool start_object(std::size_t elements) { return open() && json_sax_dom_parser::start_object(elements); }
  bool start_array(std::size_t elements) { return open() && json_sax_dom_parser::start_array(elements); }
  bool end_object() {
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }

 private:
  // Counts before comparing: with a bound of 3, the fourth nested start makes depth_ 4 and is
  // refused.
  bool open() { return ++depth_ <= max_depth_; }

 public:
  // A refused start gets no matching end, so depth_ stays past the bound after the parse.
  bool too_deep() const { return depth_ > max_depth_; }

 private:

  size_t depth_ = 0;
  size_t max_depth_;
};

template <class Input>
bool parse_into(Input&& input, json& value, size_t max_depth, bool whole) {
  // Built apart, so a failed parse leaves the caller's value untouched.
  json parsed;
  BoundedBuilder builder(parsed, max_depth);
  try {
    if (!json::sax_parse(std::forward<Input>(input), &builder, json::input_format_t::json, whole) ||
        builder.is_errored())
      return false;
  } catch (const std::exception&) {
    return false;  // a stream that fails mid-read, or no memory for the value
  }
  value = std::move(parsed);
  return true;
}

}  // namespace

json parse_bounded(std::string_view text, size_t max_depth) {
  json value;
  if (!parse_into(text, value, max_depth, true))
    return json(json::value_t::discarded);
  return value;
}

bool parse_first_bounded(std::istream& stream, json& value, size_t max_depth) {
  return parse_into(stream, value, max_depth, false);
}

json read_first_bounded(std::istream& stream, size_t max_depth) {
  json value;
  BoundedBuilder builder(value, max_depth, true);
  // Bad syntax throws from inside sax_parse; a refused start only returns false, so its error is
  // raised here.
  if (!json::sax_parse(stream, &builder, json::input_format_t::json, false) || builder.too_deep()) {
    throw json::parse_error::create(
        101, 0, "syntax error: nested deeper than " + std::to_string(max_depth) + " arrays and objects", nullptr);
  }
  return value;
}

}  // namespace platform::json
