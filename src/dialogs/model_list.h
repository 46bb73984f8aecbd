// The fixed texts of the model chooser and the about box.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvi {

// The four receiver models the model chooser offers, one product line in ascending model number
// (UTF-8 source texts; model_text gives the CP949 text).
inline constexpr std::array<std::string_view, 4> kReceiverModels{
    "GNSS 수신기 M10", "GNSS 수신기 M20", "GNSS 수신기 M30", "GNSS 수신기 M40"};
// Model i (0-based) as CP949 text.
std::string model_text(std::size_t i);
// The design-time text of the RTK dialogs' receiver and antenna fields: the second model.
std::string default_model_text();

// The version the about box shows.
inline constexpr std::string_view kProgramVersion = "2.0.2.2";

// The user manual in the program folder. Its name is UTF-8 on disk, as every file name here.
inline constexpr std::string_view kManualFileName = "Quorvi 메뉴얼.pdf";
std::filesystem::path manual_path(const std::filesystem::path& program_dir);

}  // namespace quorvi
