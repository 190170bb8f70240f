// ユーティリティ
public class Util {
    public static String greet(String name) {
        return "Hello, " + name;   // 挨拶
    }
}
