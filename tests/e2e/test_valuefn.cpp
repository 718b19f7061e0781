// The real program under the dummy video driver: a macro gives an attribute a value
// function in the PRIORITIES window (shape, three points by bisection, typed range, point
// and unit), saves, and the saved valfn[ record is read back.
#include <gtest/gtest.h>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"

namespace {

const char* const Cars =
    "KADRO 3+\r\nModel \"Cars\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Car\" @0,0 \"\"\r\n  use: pairwise\r\n  conn( @1,0 @1,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 2 )\r\n]\r\n"
    "[ \"Price\" @1,0 \"\"\r\n  use: pairwise\r\n  conn( @2,0 @2,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 0 )\r\n]\r\n"
    "[ \"Safety\" @1,1 \"\"\r\n  use: pairwise\r\n  conn( @2,0 @2,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 0 )\r\n]\r\n"
    "[ \"Compact\" @2,0 \"\"\r\n  use: undef\r\n  attrib( [ \"Price\" 8000 ] )\r\n]\r\n"
    "[ \"Estate\" @2,1 \"\"\r\n  use: undef\r\n  attrib( [ \"Price\" 15000 ] )\r\n]\r\n"
    ")\r\n";

TEST(ValueFunction, MacroSetsAValueFunctionAndSavesIt) {
    e2e::Sandbox box;
    box.write("CARS.MOD", Cars);
    box.write("vf.kdm",
              "<0>@ PRIORITIES, the cursor to Price, its PRIORITIES window in Valuefn mode\n"
              "<aP><ri><aP><aV>\n"
              "@ deCreasing, three points (pieceW.lin.), assessed by Bisection\n"
              "<aC><aW><aB>\n"
              "@ the focus starts in the attribute maximum; then the minimum, the unit\n"
              "<bs*10>20000<rt>\n"
              "<up><bs*10>5000<rt>\n"
              "<dn><dn>EUR<rt>\n"
              "@ up to the 1/2 point: the price whose value is one half\n"
              "<up*5><bs*10>12000<rt>\n"
              "<es><f6><rt>\n");
    auto r = e2e::run(box, {"-RUNvf.kdm", "CARS"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;

    const std::string text = box.read("CARS.MOD");
    const std::size_t record = text.find("valfn[");
    ASSERT_NE(record, std::string::npos) << text;
    EXPECT_NE(text.find("valfn[ down linear-x 3point", record), std::string::npos) << text;
    EXPECT_NE(text.find("use: valfn"), std::string::npos) << text;

    model::Model m;
    model::init_model(m);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0)
        << model_file::read_message() << "\n" << text;
    const model::Element* price = model::element_at(m, 1, 0);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->weighting, model::WeightValueFunction);
    EXPECT_EQ(price->vf_shape, model::ShapeDecreasing);
    EXPECT_EQ(price->vf_curve, model::CurveLinearX);
    EXPECT_EQ(price->vf_points, model::ThreePoints);
    // The straight falling line has the value 1/4 at 3/4 of the range and 3/4 at 1/4.
    EXPECT_NEAR(price->vf_param[model::VfP1], 0.75f, 1e-5) << text;
    EXPECT_NEAR(price->vf_param[model::VfP2], (12000.0f - 5000) / 15000, 1e-5) << text;
    EXPECT_NEAR(price->vf_param[model::VfP3], 0.25f, 1e-5) << text;
    EXPECT_EQ(price->vf_param[model::VfMin], 5000.0f);
    EXPECT_EQ(price->vf_param[model::VfMax], 20000.0f);
    EXPECT_EQ(price->vf_param[model::VfHigh], 1.0f);
    EXPECT_STREQ(price->unit, "EUR");
    // The other attribute was not touched.
    EXPECT_EQ(model::element_at(m, 1, 1)->weighting, model::WeightPairwiseStale);
    model::clear_model(m);
}

}  // namespace
