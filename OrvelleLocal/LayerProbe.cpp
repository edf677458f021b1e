// Linked with every object of one layer and only the layers below it: a call up the layers does
// not link (see OrvelleLocal/CMakeLists.txt).
int main()
{
    return 0;
}
