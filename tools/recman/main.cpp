/*
 * Hands the arguments after the program name and the standard streams to RunRecmanTool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return so::tools::RunRecmanTool(args, std::cin, std::cout, std::cerr);
}
