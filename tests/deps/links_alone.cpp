// Linked with one library as a whole archive: building this program is the check.
int main() {
    return 0;
}
