/*
 * Checks the graph document's writer, to_json, against exact texts, and its reader, from_json,
 * against a large table of accepted and rejected inputs. Writing gives one fixed layout: two-space
 * indentation, members in a set order, kinds with a payload as nested objects and plain kinds as
 * strings, params in insertion order, floats always with a fraction and non-finite values as null.
 * Reading accepts more forms than are written, and the round-trip tests show that writing what was
 * read gives that one layout again. The read tests also pin number conversion to the nearest
 * float, the handling of duplicates, a nesting limit of 127, and an output left untouched on
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/graph/document.h"

namespace tonalith {
namespace {

// The graph that pairs with kWorkedText: nodes 0 to 2, one audio connection from the oscillator
// into the filter, and seed 7. The envelope gets no params, which is written as an empty object.
SoundGraph worked_graph() {
  SoundGraph g;
  g.seed = 7;
  GraphNode osc{0, NodeKind::make_oscillator(OscillatorType::pulse(0.25f)), {}};
  osc.params.set("frequency", 220.0f);
  GraphNode filter{1, NodeKind::make_filter(FilterType::LowPass), {}};
  filter.params.set("cutoff", 800.0f);
  GraphNode envelope{2, NodeKind::unit(NodeKind::Tag::Envelope), {}};
  g.nodes = {osc, filter, envelope};
  g.connect(0, "out", 1, "in", ConnectionKind::Audio);
  return g;
}

// The exact text to_json must give for worked_graph, down to whitespace: ": " between name and
// value, no trailing newline, and 220 written as 220.0. The envelope's kind is a bare string,
// while the oscillator and filter kinds nest their payloads.
const char* const kWorkedText =
    "{\n"
    "  \"nodes\": [\n"
    "    {\n"
    "      \"id\": 0,\n"
    "      \"kind\": {\n"
    "        \"Oscillator\": {\n"
    "          \"Pulse\": {\n"
    "            \"width\": 0.25\n"
    "          }\n"
    "        }\n"
    "      },\n"
    "      \"params\": {\n"
    "        \"frequency\": 220.0\n"
    "      }\n"
    "    },\n"
    "    {\n"
    "      \"id\": 1,\n"
    "      \"kind\": {\n"
    "        \"Filter\": \"LowPass\"\n"
    "      },\n"
    "      \"params\": {\n"
    "        \"cutoff\": 800.0\n"
    "      }\n"
    "    },\n"
    "    {\n"
    "      \"id\": 2,\n"
    "      \"kind\": \"Envelope\",\n"
    "      \"params\": {}\n"
    "    }\n"
    "  ],\n"
    "  \"connections\": [\n"
    "    {\n"
    "      \"from_node\": 0,\n"
    "      \"from_port\": \"out\",\n"
    "      \"to_node\": 1,\n"
    "      \"to_port\": \"in\",\n"
    "      \"kind\": \"Audio\"\n"
    "    }\n"
    "  ],\n"
    "  \"seed\": 7\n"
    "}";

TEST(DocumentWrite, WorkedGraphGivesTheExactText) {
  const std::string text = to_json(worked_graph());
  EXPECT_EQ(text, kWorkedText);
  // Forty line breaks make 41 lines, with none after the closing brace.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
}

TEST(DocumentWrite, EmptyGraphIsFiveLines) {
  // Empty arrays are written as [] on their member's line rather than opened over two lines.
  EXPECT_EQ(to_json(SoundGraph{}), "{\n  \"nodes\": [],\n  \"connections\": [],\n  \"seed\": 0\n}");
}

TEST(DocumentWrite, EveryKindAndEnumerationByName) {
  SoundGraph g;
  // One node of each kind that has a payload, plus a plain kind, to check that every enumeration
  // is written by name.
  g.nodes = {
      {0, NodeKind::make_oscillator({OscillatorType::Wave::Triangle, 0.0f}), {}},
      {1, NodeKind::make_noise(NoiseType::Brown), {}},
      {2, NodeKind::make_lfo(LfoShape::Square), {}},
      {3, NodeKind::make_filter(FilterType::HighPass), {}},
      {4, NodeKind::unit(NodeKind::Tag::WaveFolder), {}},
  };
  g.connect(2, "out", 3, "cutoff", ConnectionKind::Control);
  const std::string text = to_json(g);
  // The indentation in the pattern pins the shape: a Triangle oscillator writes only its wave name
  // and no width member, even though a width of 0 was given.
  EXPECT_NE(text.find("\"kind\": {\n        \"Oscillator\": \"Triangle\"\n      }"),
            std::string::npos);
  EXPECT_NE(text.find("\"Noise\": \"Brown\""), std::string::npos);
  EXPECT_NE(text.find("\"Lfo\": \"Square\""), std::string::npos);
  EXPECT_NE(text.find("\"Filter\": \"HighPass\""), std::string::npos);
  EXPECT_NE(text.find("\"kind\": \"WaveFolder\""), std::string::npos);
  EXPECT_NE(text.find("\"kind\": \"Control\""), std::string::npos);
}

TEST(DocumentWrite, ParamsKeepInsertionOrderAndStringsAreEscaped) {
  SoundGraph g;
  // The largest 32-bit id must be written in full, not as a signed or rounded number.
  GraphNode node{4294967295u, NodeKind::unit(NodeKind::Tag::Delay), {}};
  // Insertion order must be kept, zeta before alpha rather than sorted, and an empty name is a
  // valid key.
  node.params.set("zeta", 1.0f);
  // Infinity has no JSON number form and is written as null; -0.0 keeps its sign in the text.
  node.params.set("alpha", std::numeric_limits<float>::infinity());
  node.params.set("", -0.0f);
  g.nodes = {node};
  g.seed = std::numeric_limits<std::uint64_t>::max();
  g.connect(0, std::string("q\"b\\s/\b\t\n\f\r\0\x1f\x7f\xc3\xa9", 16), 1, "in",
            ConnectionKind::Audio);
  const std::string text = to_json(g);
  EXPECT_NE(text.find("\"id\": 4294967295,"), std::string::npos);
  EXPECT_NE(text.find("\"zeta\": 1.0,\n        \"alpha\": null,\n        \"\": -0.0\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"from_port\": \"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0000\\u001f\x7f\xc3\xa9\","),
            std::string::npos);
  // The largest 64-bit seed must come out as its exact digits, which a path through double would
  // not give.
  EXPECT_NE(text.find("\"seed\": 18446744073709551615\n}"), std::string::npos);
}

// Reading ----------------------------------------------------------------

SoundGraph read_ok(const std::string& text) {
  SoundGraph g;
  std::string error;
  // On failure, the message shows both the reader's error and the document. The graph returned is
  // then a default one, so the caller's later checks also fail.
  EXPECT_TRUE(from_json(text, g, &error)) << error << "\n" << text;
  return g;
}

// A document with one node whose "kind" and "params" are given as JSON text.
std::string node_doc(const std::string& kind, const std::string& params = "{}") {
  // The JSON text is pasted in unchecked, so a test can pass malformed kinds or params; the id is
  // 0 and the seed 1.
  return R"({"nodes":[{"id":0,"kind":)" + kind + R"(,"params":)" + params +
         R"(}],"connections":[],"seed":1})";
}

// A document with one connection whose members are given as JSON text.
std::string connection_doc(const std::string& connection) {
  // The same idea with no nodes; the accepted cases show that connections are read without
  // checking that their node ids exist.
  return R"({"nodes":[],"connections":[)" + connection + R"(],"seed":1})";
}

std::string nested_arrays(int count) {
  // Count opening brackets, then count closing ones, nest count levels deep; nested_arrays(3) is
  // [[[]]].
  return std::string(static_cast<std::size_t>(count), '[') +
         std::string(static_cast<std::size_t>(count), ']');
}

struct ReadCase {
  std::string text;
  bool ok;
};

// Each text is read into a fresh graph and must be accepted or rejected as marked; the cases are
// grouped by the rule they exercise.
TEST(DocumentRead, AcceptsAndRejectsByTheReadingRules) {
  // The members after from_node. The cases prepend from_node, leave it out to test a missing
  // member, or repeat kind to test a duplicate.
  const std::string conn = R"("from_port":"out","to_node":1,"to_port":"in","kind":"Audio")";
  const std::vector<ReadCase> cases = {
      // Framing and whitespace.
      {R"({"nodes":[],"connections":[],"seed":0})", true},
      {" \t\r\n{\"nodes\":[],\"connections\":[],\"seed\":0} \n\r\t", true},
      {"{\"nodes\":[],\"connections\":[],\"seed\":0}\n\n  ", true},
      {"\xEF\xBB\xBF{\"nodes\":[],\"connections\":[],\"seed\":0}", false},
      {"{\"nodes\":[],\"connections\":[],\"seed\":0}\f", false},
      {"{\"nodes\":[],\"connections\":[],\"seed\":0}\v", false},
      {"\xC2\xA0{\"nodes\":[],\"connections\":[],\"seed\":0}", false},
      {R"({"nodes":[],"connections":[],"seed":0}{})", false},
      {R"({"nodes":[],"connections":[],"seed":0} 1)", false},
      {R"({"nodes":[],"connections":[],"seed":0,})", false},
      {R"({"nodes":[,],"connections":[],"seed":0})", false},
      {R"({"nodes":[],"connections":[],"seed":0} // c)", false},
      {"", false},
      {"   ", false},
      {"{}", false},
      {R"({"seed":1,"mock":true})", false},
      {"[[],[],0]", true},
      {"[[],[]]", false},
      {"[[],[],0,0]", false},
      {"null", false},
      {"\"graph\"", false},
      {"7", false},
      // Graph members.
      {R"({"seed":0,"connections":[],"nodes":[]})", true},
      {R"({"nodes":[],"connections":[],"seed":0,"extra":{"a":[1,null,true,"x"]}})", true},
      {R"({"nodes":[],"connections":[],"seed":0,"seed":0})", false},
      // A skipped value may hold numbers beyond the double range; kept values may not.
      {R"({"nodes":[],"connections":[],"seed":0,"x":1e400})", true},
      {R"({"x":[-1e400,{"y":0.00001e99999999999999999999},1)" + std::string(400, '0') +
           R"(],"nodes":[],"connections":[],"seed":0})",
       true},
      {R"({"x":1e400,"nodes":[],"connections":[],"seed":1e400})", false},
      {R"({"x":1e400,"nodes":[[0,"Mixer",{"a":1e400}]],"connections":[],"seed":0})", false},
      {R"({"x":1e400,"nodes":[[0,{"Mixer":1e400},{}]],"connections":[],"seed":0})", false},
      {R"({"x":1e400,"nodes":1e400,"connections":[],"seed":0})", false},
      {R"({"x":[1e400,1e4.00],"nodes":[],"connections":[],"seed":0})", false},
      {R"({"x":[1e400,0.)" + std::string(400, '0') + R"(1],"nodes":[],"connections":[],"seed":0})",
       true},
      {R"({"nodes":{},"connections":[],"seed":0})", false},
      {R"({"nodes":null,"connections":[],"seed":0})", false},
      {R"({"nodes":[],"connections":{},"seed":0})", false},
      {R"({"nodes":[],"connections":[],"seed":18446744073709551615})", true},
      {R"({"nodes":[],"connections":[],"seed":18446744073709551616})", false},
      {R"({"nodes":[],"connections":[],"seed":-1})", false},
      {R"({"nodes":[],"connections":[],"seed":-0})", false},
      {R"({"nodes":[],"connections":[],"seed":1.0})", false},
      {R"({"nodes":[],"connections":[],"seed":1e2})", false},
      {R"({"nodes":[],"connections":[],"seed":"1"})", false},
      {R"({"nodes":[],"connections":[],"seed":null})", false},
      {R"({"nodes":[],"connections":[],"se\u0065d":0})", true},
      {R"({"nodes":[],"connections":[],"Seed":0})", false},
      // Nodes.
      {R"({"nodes":[[7,"Delay",{}]],"connections":[],"seed":0})", true},
      {R"({"nodes":[[7,"Delay"]],"connections":[],"seed":0})", false},
      {R"({"nodes":[[7,"Delay",{},1]],"connections":[],"seed":0})", false},
      {R"({"nodes":[{"id":0,"kind":"Delay"}],"connections":[],"seed":0})", false},
      {R"({"nodes":[{"id":0,"kind":"Delay","kind":"Delay","params":{}}],"connections":[],"seed":0})",
       false},
      {R"({"nodes":[{"id":0,"id":0,"kind":"Delay","params":{}}],"connections":[],"seed":0})",
       false},
      {R"({"nodes":[{"id":4294967295,"kind":"Delay","params":{}}],"connections":[],"seed":0})",
       true},
      {R"({"nodes":[{"id":4294967296,"kind":"Delay","params":{}}],"connections":[],"seed":0})",
       false},
      {R"({"nodes":[{"id":1.0,"kind":"Delay","params":{}}],"connections":[],"seed":0})", false},
      {R"({"nodes":[{"id":-1,"kind":"Delay","params":{}}],"connections":[],"seed":0})", false},
      {R"({"nodes":[{"id":null,"kind":"Delay","params":{}}],"connections":[],"seed":0})", false},
      {R"({"nodes":["Delay"],"connections":[],"seed":0})", false},
      {R"({"nodes":[null],"connections":[],"seed":0})", false},
      // Params.
      {node_doc("\"Delay\"", R"({"":1,"a b":-2.5e-3,"x":1e39,"y":-0})"), true},
      {node_doc("\"Delay\"", "[]"), false},
      {node_doc("\"Delay\"", "null"), false},
      {node_doc("\"Delay\"", R"({"a":null})"), false},
      {node_doc("\"Delay\"", R"({"a":"1"})"), false},
      {node_doc("\"Delay\"", R"({"a":true})"), false},
      {node_doc("\"Delay\"", R"({"a":[1]})"), false},
      {node_doc("\"Delay\"", R"({"a":{}})"), false},
      {node_doc("\"Delay\"", R"({"a":1e309})"), false},
      {node_doc("\"Delay\"", R"({"a":-1e309})"), false},
      {node_doc("\"Delay\"", R"({"a":1e-400})"), true},
      {node_doc("\"Delay\"", R"({"a":NaN})"), false},
      {node_doc("\"Delay\"", R"({"a":01})"), false},
      {node_doc("\"Delay\"", R"({"a":.5})"), false},
      {node_doc("\"Delay\"", R"({"a":+1})"), false},
      {node_doc("\"Delay\"", R"({"a":1.})"), false},
      // Node kinds.
      {node_doc(R"("Envelope")"), true},
      {node_doc(R"({"Envelope":null})"), true},
      {node_doc(R"({"Envelope":0})"), false},
      {node_doc(R"({"Envelope":{}})"), false},
      {node_doc(R"("FmVoice")"), true},
      {node_doc(R"("Oscillator")"), false},
      {node_doc(R"("Noise")"), false},
      {node_doc(R"("Filter")"), false},
      {node_doc(R"("Lfo")"), false},
      {node_doc(R"("Pulse")"), false},
      {node_doc(R"("envelope")"), false},
      {node_doc(R"({})"), false},
      {node_doc(R"({"Oscillator":"Sine","Noise":"White"})"), false},
      {node_doc(R"({"Oscillator":"Sine","x":1})"), false},
      {node_doc(R"({"oscillator":"Sine"})"), false},
      {node_doc(R"(["Envelope"])"), false},
      {node_doc(R"({"Oscillator":"Saw"})"), true},
      {node_doc(R"({"Oscillator":{"Saw":null}})"), true},
      {node_doc(R"({"Oscillator":"Pulse"})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":null}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":{"width":0.3}}})"), true},
      {node_doc(R"({"Oscillator":{"Pulse":[0.3]}})"), true},
      {node_doc(R"({"Oscillator":{"Pulse":[]}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":[0.3,0.4]}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":{}}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":{"width":0.3,"width":0.4}}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":{"width":0.3,"skew":[{}]}}})"), true},
      {node_doc(R"({"Oscillator":{"Pulse":{"width":null}}})"), false},
      {node_doc(R"({"Oscillator":{"Pulse":{"width":"0.3"}}})"), false},
      {node_doc(R"({"Oscillator":"Lowpass"})"), false},
      {node_doc(R"({"Noise":"Pink"})"), true},
      {node_doc(R"({"Noise":{"Brown":null}})"), true},
      {node_doc(R"({"Noise":"Sine"})"), false},
      {node_doc(R"({"Filter":"HighPass"})"), true},
      {node_doc(R"({"Filter":"Highpass"})"), false},
      {node_doc(R"({"Lfo":"Saw"})"), true},
      {node_doc(R"({"Lfo":"Pulse"})"), false},
      {node_doc(R"({"Lfo":"White"})"), false},
      {node_doc(R"({"Lfo":null})"), false},
      // Connections.
      {connection_doc(R"({"from_node":0,)" + conn + "}"), true},
      {connection_doc(R"({"from_node":0,)" + conn + R"(,"weight":0.5})"), true},
      {connection_doc(R"({"from_node":0,)" + conn + R"(,"kind":"Audio"})"), false},
      {connection_doc(R"({)" + conn + "}"), false},
      {connection_doc(R"([0,"out",1,"in","Control"])"), true},
      {connection_doc(R"([0,"out",1,"in",{"Control":null}])"), true},
      {connection_doc(R"([0,"out",1,"in"])"), false},
      {connection_doc(R"([0,"out",1,"in","Audio",0])"), false},
      {connection_doc(R"([0,"out",1,"in","audio"])"), false},
      {connection_doc(R"([0,"out",1,"in","Sine"])"), false},
      {connection_doc(R"([0,"out",1,"in",{"Audio":null,"Control":null}])"), false},
      {connection_doc(R"([0,"out",1,"in",{"Audio":1}])"), false},
      {connection_doc(R"([0,1,1,"in","Audio"])"), false},
      {connection_doc(R"([0,null,1,"in","Audio"])"), false},
      {connection_doc(R"([4294967295,"out",4294967296,"in","Audio"])"), false},
      {connection_doc(R"([4294967295,"",4294967295,"","Audio"])"), true},
      {connection_doc(R"([0.5,"out",1,"in","Audio"])"), false},
      // Strings.
      {connection_doc(R"([0,"\u00e9\ud83c\udfb5\"\\\/\b\f\n\r\t",1,"in","Audio"])"), true},
      {connection_doc(R"([0,"\ud83c",1,"in","Audio"])"), false},
      {connection_doc(R"([0,"\udfb5",1,"in","Audio"])"), false},
      {connection_doc(R"([0,"\x41",1,"in","Audio"])"), false},
      {connection_doc(R"([0,"\u00g0",1,"in","Audio"])"), false},
      {connection_doc("[0,\"a\tb\",1,\"in\",\"Audio\"]"), false},
      {connection_doc("[0,\"a\x01\",1,\"in\",\"Audio\"]"), false},
      {connection_doc("[0,\"\xff\",1,\"in\",\"Audio\"]"), false},
      {connection_doc("[0,\"unterminated,1,\"in\",\"Audio\"]"), false},
  };
  // Numbers beyond the double range are allowed only in skipped members, and a malformed number
  // fails even there. The seed must be a plain integer from 0 to 2^64-1 with no sign, fraction or
  // exponent, so -0, 1.0 and 1e2 fail; node ids follow the same rule up to 2^32-1. Params must be
  // an object of numbers: 1e39 is accepted, 1e-400 reads as zero, and 1e309, NaN, leading zeros, a
  // leading dot or plus and a trailing dot all fail.
  for (const ReadCase& c : cases) {
    SoundGraph g;
    std::string error;
    // A plain kind is a string or a one-member object holding null, while Oscillator, Noise,
    // Filter and Lfo need a payload. A Pulse oscillator needs its width, as an object member or a
    // one-element array. Saw and Brown show that a wave or noise name may be a string or a
    // null-valued member. Each name is matched exactly against that kind's own names. Connections
    // need every member, skip extra ones, and take kind in the same ways.
    EXPECT_EQ(from_json(c.text, g, &error), c.ok) << c.text << "\nerror: " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(DocumentRead, WorkedTextReadsBackAndWritesTheSameText) {
  // Reading the worked text must give a graph equal to worked_graph, and writing that graph must
  // give the same bytes back, so the worked pair pins both directions.
  const SoundGraph g = read_ok(kWorkedText);
  EXPECT_EQ(g, worked_graph());
  EXPECT_EQ(to_json(g), kWorkedText);
}

TEST(DocumentRead, OtherFormsComeOutNormalised) {
  // Mixes the accepted forms: an array graph, an array node, an array connection, a node object
  // with its members reordered plus an extra one, and a kind given as an object holding null.
  const SoundGraph g = read_ok(R"([[[3,{"Oscillator":{"Pulse":[0.3]}},{"b":1,"a":2}],)"
                               R"({"params":{},"extra":"x","kind":{"Drift":null},"id":9}],)"
                               R"([[0,"out",1,"rate","Control"]],42])");
  ASSERT_EQ(g.nodes.size(), 2u);
  EXPECT_EQ(g.nodes[0].kind, NodeKind::make_oscillator(OscillatorType::pulse(0.3f)));
  EXPECT_EQ(g.nodes[1].kind, NodeKind::unit(NodeKind::Tag::Drift));
  // Everything is written back in the one normal layout: the Pulse width array becomes a width
  // object, params stay in read order with b before a, and integers gain .0.
  EXPECT_EQ(to_json(g),
            "{\n"
            "  \"nodes\": [\n"
            "    {\n"
            "      \"id\": 3,\n"
            "      \"kind\": {\n"
            "        \"Oscillator\": {\n"
            "          \"Pulse\": {\n"
            "            \"width\": 0.3\n"
            "          }\n"
            "        }\n"
            "      },\n"
            "      \"params\": {\n"
            "        \"b\": 1.0,\n"
            "        \"a\": 2.0\n"
            "      }\n"
            "    },\n"
            "    {\n"
            "      \"id\": 9,\n"
            "      \"kind\": \"Drift\",\n"
            "      \"params\": {}\n"
            "    }\n"
            "  ],\n"
            "  \"connections\": [\n"
            "    {\n"
            "      \"from_node\": 0,\n"
            "      \"from_port\": \"out\",\n"
            "      \"to_node\": 1,\n"
            "      \"to_port\": \"rate\",\n"
            "      \"kind\": \"Control\"\n"
            "    }\n"
            "  ],\n"
            "  \"seed\": 42\n"
            "}");
}

TEST(DocumentRead, RepeatedParamKeepsFirstPlaceAndLastValue) {
  // cutoff appears twice; the map must keep it in its first place, ahead of resonance, but with
  // the last value, 200.
  const SoundGraph g = read_ok(
      node_doc(R"({"Filter":"LowPass"})", R"({"cutoff":100,"resonance":0.5,"cutoff":200})"));
  const ParamMap& params = g.nodes.at(0).params;
  ASSERT_EQ(params.size(), 2u);
  auto it = params.begin();
  EXPECT_EQ(it->first, "cutoff");
  EXPECT_EQ(it->second, 200.0f);
  ++it;
  EXPECT_EQ(it->first, "resonance");
}

TEST(DocumentRead, RepeatedParamsAmongManyKeepFirstPlaces) {
  std::string params = "{";
  for (int i = 0; i < 40; ++i)
    params += "\"p" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Repeats of p3, p30 and p0 after forty distinct params: the size must stay 40 and the order
  // p0..p39, with only those values replaced.
  params += R"("p3":-3,"p30":-30,"p0":-1})";
  const SoundGraph g = read_ok(node_doc("\"Mixer\"", params));
  const ParamMap& read = g.nodes.at(0).params;
  ASSERT_EQ(read.size(), 40u);
  int position = 0;
  for (const auto& [name, value] : read) {
    EXPECT_EQ(name, "p" + std::to_string(position));
    // p0 ends as -1, p3 as -3, p30 as -30, and every other pN as N.
    const float expected = position == 0                       ? -1.0f
                           : (position == 3 || position == 30) ? -position
                                                               : position;
    EXPECT_EQ(value, expected) << name;
    ++position;
  }
}

TEST(DocumentRead, NumbersConvertToTheNearestFloat) {
  struct NumberCase {
    const char* json;
    float value;
  };
  // Each literal must convert straight to the nearest float, ties to even. 16777217 lies midway
  // between 16777216 and 16777218 and goes to the even 16777216. 16777219 lies midway between
  // 16777218 and 16777220 and goes to 16777220. The 39-digit pair brackets 2^128-2^103, the
  // midpoint between the largest float and the next step: one below stays the largest float, and
  // the midpoint itself becomes infinity.
  const NumberCase cases[] = {
      {"1", 1.0f},
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      // 2^60 + 2^36 + 1: through a double it would round to the midpoint and then down.
      {"1152921573326323713", 1152921642045800448.0f},
      {"-1152921573326323713", -1152921642045800448.0f},
      {"18446744073709551615", 18446744073709551616.0f},
      // Beyond 64-bit integers the literal still converts in one step.
      {"340282356779733661637539395458142568447", std::numeric_limits<float>::max()},
      {"340282356779733661637539395458142568448", std::numeric_limits<float>::infinity()},
      {"-9223372036854775809", -9223372036854775808.0f},
      {"1e39", std::numeric_limits<float>::infinity()},
      {"-1e39", -std::numeric_limits<float>::infinity()},
      {"0.1", 0.1f},
      {"1E-45", std::numeric_limits<float>::denorm_min()},
      {"1e-400", 0.0f},
      {"2.5e+2", 250.0f},
  };
  for (const NumberCase& c : cases) {
    const SoundGraph g = read_ok(node_doc("\"Mixer\"", std::string("{\"v\":") + c.json + "}"));
    EXPECT_EQ(*g.nodes.at(0).params.find("v"), c.value) << c.json;
  }
  const SoundGraph negative_zero = read_ok(node_doc("\"Mixer\"", R"({"v":-0})"));
  // EXPECT_EQ cannot tell -0 from 0, so the sign bit is checked directly.
  EXPECT_TRUE(std::signbit(*negative_zero.nodes.at(0).params.find("v")));
}

TEST(DocumentRead, SkippedNumbersBeyondTheDoubleRangeLeaveKeptValuesAlone) {
  // Digits inside strings are no numbers: the kept values after them read as written.
  const SoundGraph g =
      read_ok(R"({"x":["3\"4e999",1e400,[-2e400]],"nodes":[[5,"Mixer",{"7e400":8,"b":-1e-400}]],)"
              R"("connections":[[1,"9e999",2,"in","Audio"]],"seed":6,"y":1)" +
              std::string(400, '9') + "}");
  // The key 7e400 and the port 9e999 look like numbers but must come through as text, and -1e-400
  // reads as zero. The skipped x, and y with its 401 digits, must not upset the kept values.
  ASSERT_EQ(g.nodes.size(), 1u);
  EXPECT_EQ(g.nodes[0].id, 5u);
  EXPECT_EQ(*g.nodes[0].params.find("7e400"), 8.0f);
  EXPECT_EQ(*g.nodes[0].params.find("b"), 0.0f);
  ASSERT_EQ(g.connections.size(), 1u);
  EXPECT_EQ(g.connections[0].from_node, 1u);
  EXPECT_EQ(g.connections[0].from_port, "9e999");
  EXPECT_EQ(g.connections[0].to_node, 2u);
  EXPECT_EQ(g.seed, 6u);
}

TEST(DocumentRead, NonFiniteParamWritesNullThatDoesNotReadBack) {
  // 1e39 is accepted because it fits a double, but it becomes infinity as a float. The writer
  // turns that into null and the reader refuses null, so this graph cannot round-trip.
  const SoundGraph g = read_ok(node_doc("\"Reverb\"", R"({"room_size":1e39})"));
  const std::string text = to_json(g);
  EXPECT_NE(text.find("\"room_size\": null"), std::string::npos);
  SoundGraph again;
  EXPECT_FALSE(from_json(text, again));
}

TEST(DocumentRead, LargestSeedRoundTrips) {
  const SoundGraph g = read_ok(R"({"nodes":[],"connections":[],"seed":18446744073709551615})");
  // The seed must stay exact both ways; through a double, 2^64-1 could not be held exactly.
  EXPECT_EQ(g.seed, std::numeric_limits<std::uint64_t>::max());
  EXPECT_NE(to_json(g).find("\"seed\": 18446744073709551615\n"), std::string::npos);
}

TEST(DocumentRead, OutputIsUntouchedOnFailure) {
  SoundGraph out = worked_graph();
  std::string error;
  // Fails late, after a node and a connection were read.
  EXPECT_FALSE(from_json(R"({"nodes":[{"id":5,"kind":"Delay","params":{"a":1}}],)"
                         R"("connections":[[0,"out",1,"in","Audio"]],"seed":-1})",
                         out, &error));
  EXPECT_FALSE(error.empty());
  // The failure comes only at the seed of -1, after a node and a connection were parsed, yet out
  // must still equal worked_graph.
  EXPECT_EQ(out, worked_graph());
}

TEST(DocumentRead, NestingIsLimitedTo127LevelsAlsoInSkippedValues) {
  // Builds a valid document whose skipped extra member holds the given value; the outer object is
  // level 1, so the value starts at level 2.
  const auto with_extra = [](const std::string& value) {
    return R"({"nodes":[],"connections":[],"seed":0,"extra":)" + value + "}";
  };
  SoundGraph g;
  EXPECT_TRUE(from_json(with_extra(nested_arrays(126)), g));   // levels 2..127
  EXPECT_FALSE(from_json(with_extra(nested_arrays(127)), g));  // reaches level 128
  std::string objects;
  // 126 nested objects, each with member k and ending in null, fill levels 2 to 127 and are
  // accepted; wrapping them once more reaches 128 and fails.
  for (int i = 0; i < 126; ++i) objects += "{\"k\":";
  objects += "null" + std::string(126, '}');
  EXPECT_TRUE(from_json(with_extra(objects), g));
  EXPECT_FALSE(from_json(with_extra("{\"k\":" + objects + "}"), g));
  // A deep value where the schema expects something else fails by its type anyway.
  EXPECT_FALSE(from_json(nested_arrays(127), g));
}

TEST(DocumentRead, TenMegabyteBracketBombFails) {
  // 10 << 20 is 10485760 bytes. Each text must fail with an error, whether the brackets stand at
  // top level or inside a skipped member, and likewise for braces.
  const std::size_t size = 10u << 20;
  SoundGraph g;
  std::string error;
  EXPECT_FALSE(from_json(std::string(size, '['), g, &error));
  EXPECT_FALSE(error.empty());
  const std::string inside =
      R"({"nodes":[],"connections":[],"seed":0,"x":)" + std::string(size, '[');
  EXPECT_FALSE(from_json(inside, g, &error));
  EXPECT_FALSE(from_json(std::string(size, '{'), g, &error));
}

TEST(DocumentRead, HugeTextsWithoutLimits) {
  // A long key, a long skipped array and many nodes all read.
  std::string doc = R"({"nodes":[)";
  // 20000 nodes in array form, then a skipped member with a 1 MiB name holding a 100001-element
  // array: size alone must not cause a rejection.
  const int node_count = 20000;
  for (int i = 0; i < node_count; ++i) {
    if (i) doc += ',';
    doc += R"([)" + std::to_string(i) + R"(,"Mixer",{"drive":1.5}])";
  }
  doc += R"(],"connections":[],"seed":0,")" + std::string(1 << 20, 'k') + R"(":[)";
  for (int i = 0; i < 100000; ++i) doc += "1,";
  doc += "1]}";
  const SoundGraph g = read_ok(doc);
  EXPECT_EQ(g.nodes.size(), static_cast<std::size_t>(node_count));

  // A number too large for a double fails; so does binary garbage.
  SoundGraph out;
  // A 401-digit and a 1048577-digit number in a kept param exceed the double range and must fail.
  EXPECT_FALSE(from_json(node_doc("\"Mixer\"", "{\"v\":1" + std::string(400, '0') + "}"), out));
  EXPECT_FALSE(from_json(node_doc("\"Mixer\"", "{\"v\":1" + std::string(1 << 20, '0') + "}"), out));
  std::string garbage;
  // A fixed byte pattern; since 131 is odd, each run of 256 bytes holds every byte value once.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xFF);
  EXPECT_FALSE(from_json(garbage, out));
  // The lexer would stop at a NUL byte and ignore what follows.
  EXPECT_FALSE(from_json(std::string("{\"nodes\":[],\"connections\":[],\"seed\":0}\0", 39), out));
  EXPECT_FALSE(from_json(std::string("{\"nodes\":[],\"connections\":[],\"seed\":0}\0}", 40), out));
}

}  // namespace
}  // namespace tonalith
