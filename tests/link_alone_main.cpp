// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with every object of one library and the layers below it alone: the
// link fails when the library needs anything of a layer above.
int main() { return 0; }
