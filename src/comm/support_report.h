#pragma once
// The support report: one text file that tells support what the user has and saw. The
// program and system versions, the language file, the port inventory, the last port check
// and the kept traces of the last exchanges (passwords masked). The desktop's Help > Save
// Support Report and "qrt506m-cli support-report" write the same.
#include <string>

#include "comm/port_doctor.h"

namespace qrt {

class LangText;

// Keeps the report of a port check as the last one (in the user's state folder).
void KeepLastCheck(const DoctorReport& report, const LangText& t);
// The last check kept, or empty.
std::string LastCheck();

// `program` names the program and its version ("qrt506m-cli 1.0.0").
// The traces come from TraceFolder(), the last check from the state folder.
std::string SupportReport(const LangText& t, const std::string& program, const SystemRoots& roots = {});

}  // namespace qrt
