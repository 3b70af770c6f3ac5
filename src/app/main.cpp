// Program entry: the frame loop lives in app/.
int GameMain(int argc, char **argv);
int main(int argc, char **argv) { return GameMain(argc, argv); }
