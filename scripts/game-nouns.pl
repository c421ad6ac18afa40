#!/usr/bin/env perl
# Lists the game's nouns in the engine's code: for each file given, every identifier and string
# literal (comments do not count) with a word of the game's in it, as "file:line: what". The words
# of an identifier are its camel-case and underscore parts (ToothBrushHandler: tooth, brush,
# handler); a few words count only as a whole string literal ("head", "power"), being plain
# English in code. Exit 1 when anything was found.
use strict;
use warnings;

# The game's things, in any identifier or string.
my %nouns = map { $_ => 1 } qw(tooth teeth toothbrush toothbrushes toothpaste paste pastes tube tubes
    saw saws brush brushes gate gates mouth mouths caries molar molars upgrade upgrades);
# Its names that are common words: only a string literal that is one of them (or names an upgrade).
my %literals = map { $_ => 1 } qw(head eye eyes pupil power rate range splash finish_line shard);
# Where a word is the engine's own, as "file word": the round shape of a spline mesh and the
# sawtooth wave.
my %allowed = map { $_ => 1 } (
    'platform/render/SplineMesh.h tube',  'platform/render/SplineMesh.cpp tube',
    'platform/audio/Synth.h saw',          'platform/audio/Synth.cpp saw',
);

sub words {
    my ($text) = @_;
    $text =~ s/([a-z0-9])([A-Z])/$1 $2/g;
    $text =~ s/([A-Z]+)([A-Z][a-z])/$1 $2/g;
    return map { lc } grep { length } split /[^A-Za-z0-9]+/, $text;
}

my $found = 0;
for my $file (@ARGV) {
    open(my $in, '<', $file) or die "game-nouns: cannot read $file: $!\n";
    local $/;
    my $src = <$in>;
    close $in;
    my $line = 1;
    my $report = sub {
        my ($at, $kind, $text, $word) = @_;
        return if $allowed{"$file $word"};
        print "$file:$at: the game's \"$word\" in $kind $text; game content belongs in game/\n";
        $found = 1;
    };
    # One token at a time: comments, string and character literals, identifiers, anything else.
    while ($src =~ m{\G(?:(//[^\n]*)|(/\*.*?\*/)|(R"([^(\s]*)\(.*?\)\4")|("(?:[^"\\\n]|\\.)*")|('(?:[^'\\\n]|\\.)*')|([A-Za-z_][A-Za-z0-9_]*)|(\n)|(.))}gcs) {
        my ($lineComment, $blockComment, $raw, $string, $ident, $newline) = ($1, $2, $3, $5, $7, $8);
        my $token = defined $raw ? $raw : defined $string ? $string : undef;
        if (defined $token) {
            (my $body = $token) =~ s/^R?"(?:[^(]*\()?|(?:\)[^)"]*)?"$//g;
            my %seen;
            for my $word (words($body)) {
                next if $seen{$word}++;
                $report->($line, 'the string', $token, $word) if $nouns{$word};
            }
            my $whole = lc $body;
            $report->($line, 'the string', $token, $whole) if $literals{$whole};
        } elsif (defined $ident) {
            my %seen;
            for my $word (words($ident)) {
                next if $seen{$word}++;
                $report->($line, 'the name', $ident, $word) if $nouns{$word};
            }
        }
        my $matched = defined $newline ? "\n" : substr($src, $-[0], $+[0] - $-[0]);
        $line += ($matched =~ tr/\n//);
    }
}
exit $found;
