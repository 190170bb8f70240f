/* 挨拶を表示する小さなプログラム */
#include <stdio.h>

static void greet(const char *name)
{
    printf("こんにちは、%s さん\n", name);   // 表示
}

int main(void)
{
    greet("Korvane");
    return 0;
}
