// The save records as the platform-standard binary formatter sees them, for the
// interoperability test. Compiled to barnloop.exe, so that the library name our
// files carry ("barnloop, Version=0.0.0.0, ...") resolves to this assembly.
//
//   mono barnloop.exe write DIR < lines    each line "FILE CLASS _member=value ...": set the
//                                          private fields, serialise to DIR/FILE
//   mono barnloop.exe read FILE...         deserialise each file, print "FILE CLASS _member=value ..."
//
// Values: Int32 decimal; Single as 0x and its eight hex bit digits; Boolean true/false;
// DateTime TICKS:KIND; list null or [a,b,c]. A list written as +[a,b,c] is built
// with Add, so its backing array is longer than the list and its version counts the adds.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

#pragma warning disable 0169, 0649, 0414

public interface IData {}

[Serializable] public class LevelModel : IData {
    private int _level; private float _progress; private int _timeToReward; private DateTime _exitTime;
    private int _maxTimeToReward; private int _reward; private bool _isUnlcok; private bool _isFirstTimeVisited;
}
[Serializable] public class PlayerGathererModel : IData { private int _money; }
[Serializable] public class StorageModel : IData { private int _count; }
[Serializable] public class BuyPlaceModel : IData { private float _startCost; private int _cost; private bool _isUnlocked; }
[Serializable] public class UpgraderModel : IData {
    private int _currentSpeedLevel; private int _currentCapacityLevel; private bool _withAssistant;
}
[Serializable] public class TutorialModel : IData {
    private int _currentPartIndex; private List<int> _rewardsIndexes; private bool _isComplete;
}
[Serializable] public class TutorialPartModel : IData { private float _complitePart; private bool _inProgress; private bool _rewardGathered; }

public static class SaveInterop {
    const BindingFlags Instance = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;

    static FieldInfo[] Members(Type t) {
        FieldInfo[] fields = t.GetFields(Instance);
        Array.Sort(fields, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
        return fields;
    }

    static string Format(object v) {
        if (v == null) return "null";
        if (v is int) return ((int)v).ToString(CultureInfo.InvariantCulture);
        if (v is float) return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("x8");
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is DateTime) {
            DateTime d = (DateTime)v;
            return d.Ticks.ToString(CultureInfo.InvariantCulture) + ":" + (int)d.Kind;
        }
        List<int> list = v as List<int>;
        if (list != null) return "[" + string.Join(",", list.ConvertAll(i => i.ToString(CultureInfo.InvariantCulture))) + "]";
        throw new InvalidDataException("unexpected value of type " + v.GetType());
    }

    static object Parse(Type t, string s) {
        if (t == typeof(int)) return int.Parse(s, CultureInfo.InvariantCulture);
        if (t == typeof(float)) {
            uint bits = uint.Parse(s.Substring(2), NumberStyles.HexNumber, CultureInfo.InvariantCulture);
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }
        if (t == typeof(bool)) {
            if (s != "true" && s != "false") throw new InvalidDataException("not a Boolean: " + s);
            return s == "true";
        }
        if (t == typeof(DateTime)) {
            string[] p = s.Split(':');
            return new DateTime(long.Parse(p[0], CultureInfo.InvariantCulture), (DateTimeKind)int.Parse(p[1], CultureInfo.InvariantCulture));
        }
        if (t == typeof(List<int>)) {
            if (s == "null") return null;
            bool grow = s.StartsWith("+");
            if (grow) s = s.Substring(1);
            string inner = s.Substring(1, s.Length - 2);
            int[] items = inner.Length == 0 ? new int[0]
                : Array.ConvertAll(inner.Split(','), x => int.Parse(x, CultureInfo.InvariantCulture));
            if (!grow) return new List<int>(items);
            List<int> grown = new List<int>();
            foreach (int i in items) grown.Add(i);
            return grown;
        }
        throw new InvalidDataException("unexpected member type " + t);
    }

    static int Write(string dir) {
        string line;
        while ((line = Console.In.ReadLine()) != null) {
            if (line.Length == 0) continue;
            string[] parts = line.Split(' ');
            Type type = Type.GetType(parts[1], true);
            object record = Activator.CreateInstance(type);
            FieldInfo[] fields = Members(type);
            if (parts.Length - 2 != fields.Length) throw new InvalidDataException(line + ": wrong member count");
            for (int i = 0; i < fields.Length; ++i) {
                string[] kv = parts[i + 2].Split(new[] {'='}, 2);
                if (kv[0] != fields[i].Name) throw new InvalidDataException(line + ": expected " + fields[i].Name);
                fields[i].SetValue(record, Parse(fields[i].FieldType, kv[1]));
            }
            using (FileStream s = File.Create(Path.Combine(dir, parts[0]))) new BinaryFormatter().Serialize(s, record);
        }
        return 0;
    }

    static int Read(string[] files) {
        for (int f = 1; f < files.Length; ++f) {
            object record;
            using (FileStream s = File.OpenRead(files[f])) record = new BinaryFormatter().Deserialize(s);
            if (!(record is IData)) throw new InvalidDataException(files[f] + ": not an IData");
            string line = Path.GetFileName(files[f]) + " " + record.GetType().Name;
            foreach (FieldInfo field in Members(record.GetType())) line += " " + field.Name + "=" + Format(field.GetValue(record));
            Console.Out.WriteLine(line);
        }
        return 0;
    }

    public static int Main(string[] args) {
        if (args.Length >= 2 && args[0] == "write") return Write(args[1]);
        if (args.Length >= 1 && args[0] == "read") return Read(args);
        Console.Error.WriteLine("usage: barnloop.exe write DIR < lines | read FILE...");
        return 2;
    }
}
