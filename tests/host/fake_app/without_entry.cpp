// A valid library that lacks the engine entry.

extern "C" int orlix_not_an_engine()
{
    return 0;
}
